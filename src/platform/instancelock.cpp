#include "platform/instancelock.h"

#include "common/atomicfile.h"
#include "common/fileerror.h"
#include "common/paths.h"
#include "platform/instanceendpoint.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// How often the holder looks at its endpoint and the file naming it when nothing told it of a change.
constexpr int kKeeperPollMs = 500;
// A client that connected sends its line at once; one that does not is dropped after this, and
// sooner when the room for clients is needed.
constexpr int kClientLineMs = 500;
// Clients served at once; past it the one waiting longest for its line makes room.
constexpr size_t kMaxClients = 32;
// How long a start waits for one look's answer (the holder answers from a thread of its own).
constexpr int kShowAnswerMs = 1000;
// A naming file that could not be made again (a full disk) is tried again no sooner than this.
constexpr int kNamingRetryMs = 1000;

// The program folder, opened for its lock (never written through).
int OpenFolder(const QString& folder) {
    int fd;
    do {
        fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A read lock is all a folder opened for reading can take; an open file description's lock
// (not the process's), so that two holders in one process meet too.
struct flock ByteLock(short type, qint64 byte) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(byte);
    lock.l_len = 1;
    return lock;
}

// 1 when another open file description holds the byte (a running copy), 0 when none does,
// -errno when the system cannot tell.
int ByteHeld(int folderFd, qint64 byte) {
    struct flock lock = ByteLock(F_WRLCK, byte);
    if (::fcntl(folderFd, F_OFD_GETLK, &lock) != 0) return -errno;
    return lock.l_type != F_UNLCK ? 1 : 0;
}

enum class Take { Taken, HeldByCopy, Busy, Failed };

// Looks and takes in one step: the byte's lock is shared by nature, so the look and the take
// happen under an exclusive flock of the folder, held only for that instant by every start.
Take TakeByte(int folderFd, qint64 byte, int* error) {
    while (::flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return Take::Busy;
        *error = errno;
        return Take::Failed;
    }
    Take result = Take::Taken;
    const int held = ByteHeld(folderFd, byte);
    struct flock lock = ByteLock(F_RDLCK, byte);
    if (held < 0) {
        *error = -held;
        result = Take::Failed;
    } else if (held > 0) {
        result = Take::HeldByCopy;
    } else if (::fcntl(folderFd, F_OFD_SETLK, &lock) != 0) {
        *error = errno;
        result = errno == EAGAIN || errno == EACCES ? Take::HeldByCopy : Take::Failed;
    }
    ::flock(folderFd, LOCK_UN);
    return result;
}

// What the file naming the endpoint says: the endpoint, and the folder (device and inode) of the
// holder that wrote it, so that a copied folder carrying it never leads to the original's copy.
struct Naming {
    QString endpoint;
    QByteArray folder;
};

QByteArray FolderIdentity(int folderFd) {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

Naming ReadNaming(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[512];
    struct stat st {};
    const ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, buffer, sizeof buffer, 0) : 0;
    ::close(fd);
    const QList<QByteArray> lines = QByteArray(buffer, n > 0 ? int(n) : 0).split('\n');
    if (lines.size() < 3) return {};
    const QString endpoint = QFile::decodeName(lines[0]);
    if (!QDir::isAbsolutePath(endpoint)) return {};
    return {endpoint, lines[1]};
}

// Gives a file made without a name (O_TMPFILE) a fresh name beside path, one that carries this
// process's pid (common::TemporaryNameFor), so that a start sweeps it should the holder be killed
// before its rename: 0, or errno.
int NameAnonymous(int fd, const QByteArray& path, QByteArray* temporary) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int i = 0; i < 100; ++i) {
        *temporary = QFile::encodeName(common::TemporaryNameFor(QFile::decodeName(path)));
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary->constData(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno != EEXIST) break;
    }
    const int e = errno;
    temporary->clear();
    return e;
}

// Names the endpoint in a file made here and now (without a name until it is whole where the file
// system allows, else O_EXCL under a fresh name; checked: a regular file of this user that others
// cannot write, linked nowhere else), renamed over whatever stood at the name. A file found there,
// a hard link to the player's draws or a symbolic link, loses its name only: it is never opened,
// let alone written. A write that fails (a full disk), or a process that dies while writing, then
// leaves nothing in the folder and does not even change it. Empty, or why not (in Chinese).
QString WriteNaming(const QString& path, const QString& endpoint, const QByteArray& folder, ino_t* written) {
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary;
    int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool anonymous = fd >= 0;
    if (!anonymous) {
        QString made;
        fd = common::OpenTemporaryFor(path, 0600, &made);
        if (fd < 0) return common::FileErrorText(errno);
        temporary = QFile::encodeName(made);
    }
    const QByteArray text = QFile::encodeName(endpoint) + '\n' + folder + '\n';
    struct stat st {};
    bool ok = ::fchmod(fd, 0644) == 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size() &&
              ::fstat(fd, &st) == 0;
    int e = errno;
    if (ok && (!S_ISREG(st.st_mode) || st.st_nlink != (anonymous ? 0 : 1) || st.st_uid != ::getuid() ||
               (st.st_mode & 022) != 0)) {
        ok = false;
        e = EPERM;
    }
    if (ok && anonymous) {
        e = NameAnonymous(fd, name, &temporary);
        ok = e == 0;
    }
    ::close(fd);
    if (ok && ::rename(temporary.constData(), name.constData()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        if (!temporary.isEmpty()) ::unlink(temporary.constData());
        return common::FileErrorText(e);
    }
    *written = st.st_ino;
    return {};
}

// Where the copy holding this program folder may answer: the endpoint the naming file gives (it
// may run in another environment) when that file was written for this very folder, then the one
// of this environment.
QStringList Endpoints(const QString& appName, int folderFd) {
    QStringList endpoints;
    const Naming named = ReadNaming(InstanceLockPath(appName));
    if (!named.endpoint.isEmpty() && named.folder == FolderIdentity(folderFd)) endpoints << named.endpoint;
    const QString own = InstanceEndpointName(appName);
    if (!endpoints.contains(own)) endpoints << own;
    return endpoints;
}

ino_t InodeAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

QString InstanceLockFileName(const QString& appName) { return QStringLiteral(".%1.lock").arg(appName); }

QString InstanceLockPath(const QString& appName) { return QDir(common::ProgramDir()).filePath(InstanceLockFileName(appName)); }

qint64 InstanceLockByte(const QString& appName) {
    // A byte far from any other lock of the folder, fixed per application.
    const QByteArray hash = QCryptographicHash::hash(appName.toUtf8(), QCryptographicHash::Sha1);
    quint32 value = 0;
    std::memcpy(&value, hash.constData(), sizeof value);
    return qint64(value & 0x3fffffff) + 1;
}

// The holder's thread: it serves the endpoint (so a request is answered whatever the owner's
// thread does), makes the endpoint again when its socket or folder goes (a cleaner of runtime
// folders), and names it again when the naming file is removed or replaced.
struct SingleInstance::Keeper {
    struct Client {
        int fd;
        QByteArray line;
        QDeadlineTimer deadline;
        quint64 request = 0;  // a close request waiting for the owner's answer
    };

    Keeper(SingleInstance* owner, int listenFd, ino_t named, QByteArray identity)
        : owner_(owner), listen_(listenFd), named_(named), folder_(std::move(identity)) {
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
        watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const QByteArray folder = QFile::encodeName(QFileInfo(owner->lockPath_).absolutePath());
        if (watch_ >= 0)
            ::inotify_add_watch(watch_, folder.constData(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
        listening_ = InodeAt(owner->endpoint_);
        thread_ = std::thread([this] { run(); });
    }
    ~Keeper() {
        stop();
        // An answer the owner gave as the program ends (its close request ended the run) still
        // goes out: the thread may have stopped before it got to it.
        sendAnswers();
        for (const Client& c : clients_) ::close(c.fd);
        for (int fd : {wake_[0], wake_[1], watch_, listen_})
            if (fd >= 0) ::close(fd);
    }

    void stop() {
        stopping_ = true;
        wake();
        if (thread_.joinable()) thread_.join();
    }

    void wake() {
        if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
    }

    // The owner's answer to a close request, handed to this thread to send.
    void answer(quint64 request, bool closing) {
        {
            std::lock_guard<std::mutex> hold(answersMutex_);
            answers_.emplace_back(request, closing);
        }
        wake();
    }

    void run() {
        while (!stopping_) {
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {watch_, POLLIN, 0}, {listen_, POLLIN, 0}};
            for (const Client& c : clients_) fds.push_back({c.fd, POLLIN, 0});
            const int ready = ::poll(fds.data(), nfds_t(fds.size()), kKeeperPollMs);
            if (stopping_) return;
            if (ready > 0) {
                drain(wake_[0]);
                drain(watch_);
                if (fds[2].revents & POLLIN) accept();
                for (size_t i = 3; i < fds.size(); ++i)
                    if (fds[i].revents) read(fds[i].fd);
            }
            sendAnswers();
            dropLateClients();
            keepEndpoint();
            keepNaming();
        }
    }

    static void drain(int fd) {
        char buffer[4096];
        if (fd >= 0)
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
    }

    void accept() {
        for (;;) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) return;
            // Only the user's own processes are served; a stranger's request is not read.
            if (!PeerIsOwnUser(fd) || !makeRoom()) {
                ::close(fd);
                continue;
            }
            clients_.push_back({fd, {}, QDeadlineTimer(kClientLineMs)});
            read(fd);  // its line is usually there already
        }
    }

    // Idle clients cannot shut a request out: when all places are taken, the oldest client that
    // has not sent its line goes. False when every place holds a request waiting for its answer.
    bool makeRoom() {
        if (clients_.size() < kMaxClients) return true;
        // A line that came in since its client was taken is served first: only the silent go.
        std::vector<int> silent;
        for (const Client& c : clients_)
            if (c.request == 0) silent.push_back(c.fd);
        for (const int fd : silent) read(fd);
        if (clients_.size() < kMaxClients) return true;
        const auto idle = std::find_if(clients_.begin(), clients_.end(), [](const Client& c) { return c.request == 0; });
        if (idle == clients_.end()) return false;
        drop(idle);
        return true;
    }

    void read(int fd) {
        auto it = std::find_if(clients_.begin(), clients_.end(), [fd](const Client& c) { return c.fd == fd; });
        if (it == clients_.end()) return;
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return drop(it);  // the sender went
        if (n < 0 || it->request != 0) return;  // nothing yet, or a request waiting for its answer
        it->line.append(buffer, int(n));
        if (!it->line.contains('\n')) {
            if (it->line.size() > 32) drop(it);
            return;
        }
        const QByteArray line = it->line.left(it->line.indexOf('\n') + 1);
        if (line == kShowMessage) {
            (void)!::send(fd, kShown, sizeof kShown - 1, MSG_NOSIGNAL);
            drop(it);
            QMetaObject::invokeMethod(owner_, [owner = owner_] {
                if (owner->onShowRequest) owner->onShowRequest();
            }, Qt::QueuedConnection);
            return;
        }
        if (line != kCloseMessage) return drop(it);
        const quint64 request = ++lastRequest_;
        if (owner_->closeArrived()) {
            (void)!::send(fd, kClosing, sizeof kClosing - 1, MSG_NOSIGNAL);
            drop(it);
        } else {
            it->request = request;
            it->deadline = QDeadlineTimer(QDeadlineTimer::Forever);
        }
        QMetaObject::invokeMethod(owner_, [owner = owner_, request] { owner->serveClose(request); }, Qt::QueuedConnection);
    }

    void drop(std::vector<Client>::iterator it) {
        ::close(it->fd);
        clients_.erase(it);
    }

    void sendAnswers() {
        std::vector<std::pair<quint64, bool>> answers;
        {
            std::lock_guard<std::mutex> hold(answersMutex_);
            answers.swap(answers_);
        }
        for (const auto& [request, closing] : answers) {
            auto it = std::find_if(clients_.begin(), clients_.end(), [r = request](const Client& c) { return c.request == r; });
            if (it == clients_.end()) continue;  // the sender gave up waiting
            const char* text = closing ? kClosing : kRefused;
            (void)!::send(it->fd, text, std::strlen(text), MSG_NOSIGNAL);
            drop(it);
        }
    }

    void dropLateClients() {
        for (auto it = clients_.begin(); it != clients_.end();) {
            if (it->deadline.hasExpired()) {
                ::close(it->fd);
                it = clients_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The endpoint's socket or folder was removed under the running copy: made again, so that
    // the updater and later starts still reach this copy.
    void keepEndpoint() {
        if (listening_ != 0 && InodeAt(owner_->endpoint_) == listening_) return;
        if (InstanceFolder().isEmpty()) return;
        int error = 0;
        const int fd = ListenAtEndpoint(owner_->endpoint_, &error);
        if (fd < 0) return;
        ::close(std::exchange(listen_, fd));
        listening_ = InodeAt(owner_->endpoint_);
    }

    // The naming file removed or replaced (by a cleaner, or a link put in its place): a new one
    // is made and renamed in; the file that stood there is left as it is.
    // One that cannot be made is tried again at a calm pace, and the thread's own changes to the
    // folder do not wake it: each would be a new attempt at once.
    void keepNaming() {
        if (named_ == 0 || InodeAt(owner_->lockPath_) == named_ || !namingRetry_.hasExpired()) return;
        ino_t written = 0;
        const bool made = WriteNaming(owner_->lockPath_, owner_->endpoint_, folder_, &written).isEmpty();
        drain(watch_);  // a change by another shows at the next look all the same
        if (made) named_ = written;
        else namingRetry_ = QDeadlineTimer(kNamingRetryMs);
    }

    SingleInstance* owner_;
    int listen_;
    ino_t named_;  // the naming file this copy made, 0 when it could make none
    QDeadlineTimer namingRetry_;  // expired: the naming file may be made again now
    QByteArray folder_;
    ino_t listening_ = 0;
    int wake_[2] = {-1, -1};
    int watch_ = -1;
    quint64 lastRequest_ = 0;
    std::vector<Client> clients_;
    std::mutex answersMutex_;
    std::vector<std::pair<quint64, bool>> answers_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

SingleInstance::SingleInstance(const QString& appName, QObject* parent) : QObject(parent), appName_(appName) {}

SingleInstance::~SingleInstance() {
    if (keeper_) {
        keeper_->stop();
        const ino_t named = keeper_->named_;
        const ino_t listening = keeper_->listening_;
        keeper_.reset();  // the endpoint closes with it
        // Still holding the lock, the copy removes its names: only when they are still the
        // files it made, so nothing another made is ever removed.
        if (listening != 0 && InodeAt(endpoint_) == listening) ::unlink(QFile::encodeName(endpoint_).constData());
        if (named != 0 && InodeAt(lockPath_) == named) ::unlink(QFile::encodeName(lockPath_).constData());
    }
    if (folderFd_ >= 0) ::close(folderFd_);  // the lock goes with it
}

bool SingleInstance::isHeld() const { return keeper_ != nullptr; }

void SingleInstance::setCloseRequestArrival(std::function<bool()> handler) {
    std::lock_guard<std::mutex> hold(arrivalMutex_);
    arrival_ = std::move(handler);
}

bool SingleInstance::closeArrived() {
    std::function<bool()> handler;
    {
        std::lock_guard<std::mutex> hold(arrivalMutex_);
        handler = arrival_;
    }
    return handler && handler();
}

void SingleInstance::serveClose(quint64 request) {
    const bool closing = onCloseRequest ? onCloseRequest() : false;
    if (keeper_) keeper_->answer(request, closing);
}

bool SingleInstance::fail(const QString& where, const QString& why, QString* error) {
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
    if (error) *error = InstanceFailureText(where, why);
    return false;
}

// Takes the folder's lock, waiting a moment for a holder to answer: false (with *error empty)
// when a copy of this user answered, or with the reason.
bool SingleInstance::takeLock(QString* error) {
    const QString folder = QFileInfo(lockPath_).absolutePath();
    const qint64 byte = InstanceLockByte(appName_);
    const QDeadlineTimer deadline(answerWaitMs);
    QString stranger;
    for (;;) {
        int e = 0;
        const Take take = TakeByte(folderFd_, byte, &e);
        if (take == Take::Taken) return true;
        if (take == Take::Failed) return fail(folder, common::FileErrorText(e), error);
        if (take == Take::HeldByCopy) {
            // Another copy of this user answers wherever it listens: it shows itself and this start ends.
            if (!AskRunningCopy(appName_, folderFd_, kShowMessage, kShowAnswerMs, &stranger).isEmpty()) {
                ::close(std::exchange(folderFd_, -1));
                return false;
            }
        }
        if (deadline.hasExpired()) {
            if (take == Take::Busy)
                return fail(folder, QStringLiteral("另一个程序一直锁着这个程序文件夹"), error);
            const QString silent =
                QStringLiteral("这个程序文件夹里已有一份程序在运行，但它没有在 %1 秒内应答").arg(answerWaitMs / 1000.0);
            return fail(folder, stranger.isEmpty() ? silent : silent + QStringLiteral("（%1）").arg(stranger), error);
        }
        QThread::msleep(take == Take::Busy ? 5 : 50);
    }
}

bool SingleInstance::acquire(QString* error) {
    if (isHeld()) return true;
    if (error) error->clear();
    QString why;
    if (InstanceFolder(&why).isEmpty()) {
        if (error) *error = why;
        return false;
    }
    endpoint_ = InstanceEndpointName(appName_);
    if (size_t(QFile::encodeName(endpoint_).size()) >= sizeof(sockaddr_un{}.sun_path))
        return fail(endpoint_, QStringLiteral("路径太长，系统的通信端点最多 %1 字节").arg(sizeof(sockaddr_un{}.sun_path) - 1),
                    error);
    lockPath_ = InstanceLockPath(appName_);
    const QString folder = QFileInfo(lockPath_).absolutePath();
    folderFd_ = OpenFolder(folder);
    if (folderFd_ < 0) return fail(folder, common::FileErrorText(errno), error);
    if (!takeLock(error)) return false;
    int e = 0;
    const int listenFd = ListenAtEndpoint(endpoint_, &e);
    if (listenFd < 0) return fail(endpoint_, common::FileErrorText(e), error);
    // The endpoint is named for starts from other environments; a folder that cannot take the
    // naming file leaves them without it (said in note()), the lock holds all the same.
    ino_t named = 0;
    const QByteArray identity = FolderIdentity(folderFd_);
    const QString namingProblem = WriteNaming(lockPath_, endpoint_, identity, &named);
    if (!namingProblem.isEmpty())
        note_ = QStringLiteral("程序文件夹 %1 不能写入（%2），从其他环境（另一个运行时文件夹、sudo、计划任务）启动的程序"
                               "找不到正在运行的这一份，只会说它没有应答。")
                    .arg(QDir::toNativeSeparators(folder), namingProblem);
    keeper_ = std::make_unique<Keeper>(this, listenFd, named, identity);
    return true;
}

int RemoveOldNamingTemporaries(const QString& folder, const QString& appName, qint64 minAgeMs) {
    // Older builds named the temporary ".<app>.lock.<six or seven letters and digits>", without
    // the pid: one is taken for a killed holder's only when it is a regular file of one link that
    // says what a naming file says, and was written long enough ago (a holder renames its
    // temporary the moment it has written it).
    const QRegularExpression oldName(QStringLiteral("^%1\\.[0-9A-Za-z]{6,7}$")
                                         .arg(QRegularExpression::escape(InstanceLockFileName(appName))));
    static const QRegularExpression identity(QStringLiteral("^[0-9]+:[0-9]+$"));
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!oldName.match(name).hasMatch()) continue;
        const QString path = dir.filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(encoded.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size > 4096) continue;
        if ((QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtime)) * 1000 < minAgeMs) continue;
        const Naming naming = ReadNaming(path);
        if (naming.endpoint.isEmpty() || !identity.match(QString::fromLatin1(naming.folder)).hasMatch()) continue;
        if (::unlink(encoded.constData()) == 0) ++removed;
    }
    return removed;
}

int OpenHeldFolder(const QString& appName) {
    const int fd = OpenFolder(QFileInfo(InstanceLockPath(appName)).absolutePath());
    if (fd >= 0 && ByteHeld(fd, InstanceLockByte(appName)) <= 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray AskRunningCopy(const QString& appName, int folderFd, const char* message, int timeoutMs, QString* why) {
    for (const QString& endpoint : Endpoints(appName, folderFd)) {
        const QDeadlineTimer deadline(timeoutMs);
        // A copy with every place taken lets the oldest idle client go, which may be this one
        // when others keep connecting: asked again, the line gets through before the deadline.
        for (;;) {
            const int fd = ConnectOwnEndpoint(endpoint, deadline, why);
            if (fd < 0) break;
            bool dropped = false;
            const QByteArray answer = AskLine(fd, message, deadline, &dropped);
            ::close(fd);
            if (!answer.isEmpty()) return answer;
            if (!dropped || deadline.hasExpired()) break;
        }
    }
    return {};
}

bool IsInstanceRunning(const QString& appName) {
    const int fd = OpenHeldFolder(appName);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

}  // namespace platform
