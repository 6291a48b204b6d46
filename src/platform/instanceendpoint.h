#pragma once
// Where a running copy of an application listens: a local socket in a folder of the user's own
// ($XDG_RUNTIME_DIR/Sifmora, else the home folder's cache, ~/.cache/Sifmora), one per program
// folder, and the one-line requests asked there (show yourself, close). Only a socket of this
// user is ever talked to: the socket, its folder and the peer's credentials are checked.
#include <QByteArray>
#include <QString>

class QDeadlineTimer;

namespace platform {

// The folder of the endpoints of this user (made, private to the user, when missing). Empty with
// a Chinese reason (naming the folder) when it cannot be made or is not the user's own.
QString InstanceFolder(QString* error = nullptr);
// The local endpoint of an application (e.g. "Sifmora") for this user and this program folder
// (common::ProgramDir()), so that two installations never close each other: a socket path in
// the instance folder.
QString InstanceEndpointName(const QString& appName);

// The requests a start or the updater sends, one line each, and the running copy's answers.
inline constexpr char kCloseMessage[] = "CLOSE\n";
inline constexpr char kShowMessage[] = "SHOW\n";
inline constexpr char kClosing[] = "1\n";
inline constexpr char kRefused[] = "0\n";
inline constexpr char kShown[] = "1\n";

// "无法建立防止重复运行的锁 <where>：<why>。程序没有启动。"
QString InstanceFailureText(const QString& where, const QString& why);

// True when the process at the other end of a connected socket is this user's.
bool PeerIsOwnUser(int fd);
// A connection to a copy of this user only: the endpoint is checked before (its folder the
// user's and closed to others, the socket the user's) and the process that answers after (its
// credentials). -1, with why when it is a stranger (why untouched when nobody listens there).
int ConnectOwnEndpoint(const QString& endpoint, const QDeadlineTimer& deadline, QString* why);
// Sends the message and reads the one-line answer ("" when none came in time). `dropped` says
// that the copy closed the connection without a word: it had not read the line (a copy answers
// every line it reads), so asking again is safe.
QByteArray AskLine(int fd, const char* message, const QDeadlineTimer& deadline, bool* dropped);
// The listening socket at the endpoint, made anew (a socket left there by a crashed copy goes:
// the folder is the user's own, closed to others). -1 with *error (errno) when it cannot be made.
int ListenAtEndpoint(const QString& endpoint, int* error);

}  // namespace platform
