#pragma once
// The local close request the updater sends to the running main program (it stands in for
// closing the program's main window from outside): one line to the copy holding the program
// folder's lock (instancelock.h), at its endpoint (instanceendpoint.h), answered on the copy's
// own thread whatever its window thread is doing.
#include <QString>

namespace platform {

// Sends one close request to the running copy of this program folder; true when it answered
// that it closes. Otherwise *why says in Chinese why no copy of this user answered (empty when
// none runs or it refused).
bool SendCloseRequest(const QString& appName, int timeoutMs = 2000, QString* why = nullptr);

}  // namespace platform
