#include "platform/closerequest.h"

#include "platform/instanceendpoint.h"
#include "platform/instancelock.h"

#include <unistd.h>

namespace platform {

bool SendCloseRequest(const QString& appName, int timeoutMs, QString* why) {
    if (why) why->clear();
    const int fd = OpenHeldFolder(appName);
    if (fd < 0) return false;
    QString stranger;
    const QByteArray answer = AskRunningCopy(appName, fd, kCloseMessage, timeoutMs, &stranger);
    ::close(fd);
    if (answer.isEmpty() && why)
        *why = stranger.isEmpty() ? QString() : QStringLiteral("正在运行的程序不应答：%1").arg(stranger);
    return answer == kClosing;
}

}  // namespace platform
