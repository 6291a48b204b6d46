#include "platform/instanceendpoint.h"

#include "common/fileerror.h"
#include "common/paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// The folder the user's runtime files belong in; the home folder's cache where the session
// names none (a relative name counts as none).
QString BaseFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) return runtime;
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (QDir::isAbsolutePath(cache)) return cache;
    return QDir::homePath() + QStringLiteral("/.cache");
}

QString FolderPath() { return QDir::cleanPath(BaseFolder() + QStringLiteral("/Sifmora")); }

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Why an endpoint is not this user's own to talk to: its folder must be the user's and closed to
// others, the socket the user's; empty when it is.
QString StrangeEndpoint(const QString& endpoint) {
    const QString folder = QFileInfo(endpoint).absolutePath();
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return common::FileErrorText(errno);
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("%1 不是文件夹").arg(Native(folder));
    if (st.st_uid != ::getuid()) return QStringLiteral("文件夹 %1 属于另一个用户").arg(Native(folder));
    if ((st.st_mode & 022) != 0) return QStringLiteral("其他用户可以写入文件夹 %1").arg(Native(folder));
    if (::lstat(QFile::encodeName(endpoint).constData(), &st) != 0) return common::FileErrorText(errno);
    if (!S_ISSOCK(st.st_mode)) return QStringLiteral("%1 不是通信端点").arg(Native(endpoint));
    if (st.st_uid != ::getuid()) return QStringLiteral("通信端点 %1 属于另一个用户").arg(Native(endpoint));
    return {};
}

bool FillAddress(const QString& path, sockaddr_un* address) {
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof(address->sun_path)) return false;
    *address = {};
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()));
    return true;
}

bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (r > 0) return (p.revents & events) != 0;
        if (r == 0 || errno != EINTR) return false;
    }
}

}  // namespace

QString InstanceFailureText(const QString& where, const QString& why) {
    return QStringLiteral("无法建立防止重复运行的锁 %1：%2。程序没有启动。").arg(Native(where), why);
}

bool PeerIsOwnUser(int fd) {
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

int ConnectOwnEndpoint(const QString& endpoint, const QDeadlineTimer& deadline, QString* why) {
    sockaddr_un address;
    if (!FillAddress(endpoint, &address)) return -1;
    struct stat st {};
    if (::lstat(QFile::encodeName(endpoint).constData(), &st) != 0) return -1;  // nobody listens there
    const QString strange = StrangeEndpoint(endpoint);
    if (!strange.isEmpty()) {
        *why = strange;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // A full listening queue refuses a local connection at once (EAGAIN) rather than letting it
    // wait: the copy is busy taking others, so try again until the deadline.
    while (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EAGAIN || deadline.hasExpired()) {
            ::close(fd);
            return -1;
        }
        QThread::msleep(5);
    }
    if (!PeerIsOwnUser(fd)) {
        *why = QStringLiteral("在通信端点 %1 应答的程序属于另一个用户").arg(Native(endpoint));
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray AskLine(int fd, const char* message, const QDeadlineTimer& deadline, bool* dropped) {
    *dropped = false;
    const size_t size = std::strlen(message);
    if (::send(fd, message, size, MSG_NOSIGNAL) != ssize_t(size)) {
        *dropped = errno == EPIPE || errno == ECONNRESET;
        return {};
    }
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < 16 && WaitFor(fd, POLLIN, deadline)) {
        char buffer[16];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            *dropped = answer.isEmpty() && (n == 0 || errno == ECONNRESET);
            break;
        }
        answer.append(buffer, int(n));
    }
    return answer.endsWith('\n') ? answer : QByteArray();
}

int ListenAtEndpoint(const QString& endpoint, int* error) {
    sockaddr_un address;
    if (!FillAddress(endpoint, &address)) {
        *error = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::chmod(address.sun_path, 0600) != 0 ||
        ::listen(fd, 64) != 0) {
        *error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

QString InstanceFolder(QString* error) {
    const QString folder = FolderPath();
    const QByteArray name = QFile::encodeName(folder);
    auto fail = [&](const QString& why) {
        if (error) *error = InstanceFailureText(folder, why);
        return QString();
    };
    if (::mkdir(name.constData(), 0700) != 0) {
        int e = errno;
        if (e == ENOENT) {
            QDir().mkpath(QFileInfo(folder).absolutePath());  // a home folder without a cache yet
            e = ::mkdir(name.constData(), 0700) == 0 ? 0 : errno;
        }
        if (e != 0 && e != EEXIST) return fail(common::FileErrorText(e));
    }
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return fail(common::FileErrorText(errno));
    if (S_ISLNK(st.st_mode)) return fail(QStringLiteral("这是符号链接，不是文件夹"));
    if (!S_ISDIR(st.st_mode)) return fail(QStringLiteral("这不是文件夹"));
    // Only a folder nobody else can write keeps another user from planting the endpoint.
    if (st.st_uid != ::getuid()) return fail(QStringLiteral("这个文件夹属于另一个用户"));
    if ((st.st_mode & 022) != 0) return fail(QStringLiteral("其他用户可以写入这个文件夹"));
    return folder;
}

QString InstanceEndpointName(const QString& appName) {
    QFileInfo dir(common::ProgramDir());
    const QString folder = dir.exists() ? dir.canonicalFilePath() : dir.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return FolderPath() + QStringLiteral("/%1-%2").arg(appName, QString::fromLatin1(hash));
}

}  // namespace platform
