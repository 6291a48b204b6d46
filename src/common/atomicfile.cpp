#include "common/atomicfile.h"

#include "common/localfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <functional>
#include <csignal>
#include <cstdio>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

static QString Name(const QString& path) { return QDir::toNativeSeparators(path); }

QString FinalTarget(const QString& path) {
    QString current = path;
    // As many links as open(2) follows (the kernel's 40), and one more look at what the last leads to.
    for (int hop = 0; hop <= kMaxLinksFollowed; ++hop) {
        const QByteArray name = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        QByteArray link(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), link.data(), size_t(link.size()));
        if (n <= 0 || n >= link.size()) return current;
        const QString to = QFile::decodeName(link.left(n));
        current = QDir::cleanPath(QDir::isRelativePath(to) ? QFileInfo(current).absolutePath() + QLatin1Char('/') + to : to);
    }
    errno = ELOOP;
    return {};
}

QString TemporaryNameFor(const QString& target) {
    // The writer's pid in the name tells a later start whether the writer still runs.
    return target + QStringLiteral(".tmp%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate() % 1000000, 6, 10,
                                                                    QLatin1Char('0'));
}

int OpenTemporaryFor(const QString& target, unsigned mode, QString* temporary) {
    int fd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = TemporaryNameFor(target);
        fd = ::open(QFile::encodeName(*temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) temporary->clear();
    return fd;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// Why an existing target that is not a file is not written over (a folder, a FIFO, a device, a
// socket, whatever its links lead to): a rename would put a file in its place, and a FIFO or a
// device typed into a dialog is never meant to become one. Empty for a file or nothing.
static QString NotAFileReason(const QString& target, const QString& shownName, int* errnum = nullptr) {
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (errnum) *errnum = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (S_ISDIR(st.st_mode)) return QStringLiteral("无法写入 %1：%2").arg(Name(shownName), FileErrorText(EISDIR));
    const QString kind = S_ISFIFO(st.st_mode)                         ? QStringLiteral("命名管道")
                         : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("设备")
                         : S_ISSOCK(st.st_mode)                       ? QStringLiteral("套接字")
                                                                      : QStringLiteral("特殊文件");
    return QStringLiteral("%1 不是普通文件（是%2），没有写入").arg(Name(shownName), kind);
}

// Makes a finished rename durable; failures here change nothing.
static void SyncFolderOf(const QString& path) {
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

AtomicFile::AtomicFile(const QString& path) : path_(path) {}

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::diskFull() const {
#ifdef EDQUOT
    if (errno_ == EDQUOT) return true;
#endif
    return errno_ == ENOSPC || errno_ == EFBIG;
}

bool AtomicFile::fail(int errnum, QString* error) {
    errno_ = errnum;
    if (error) *error = QStringLiteral("无法写入 %1：%2").arg(Name(path_), FileErrorText(errnum));
    cancel();
    return false;
}

bool AtomicFile::open(QString* error) {
    cancel();
    errno_ = 0;
    written_ = 0;
    target_ = FinalTarget(path_);
    if (target_.isEmpty()) return fail(ELOOP, error);
    if (!refuseNonFile(error)) return false;
    // A fresh name beside the target (same file system, so the rename is one step); mode 0666
    // less the umask, or the mode of the file it replaces.
    struct stat st {};
    const bool existed = ::stat(QFile::encodeName(target_).constData(), &st) == 0;
    fd_ = OpenTemporaryFor(target_, 0666, &temp_);
    if (fd_ < 0) return fail(errno, error);
    if (existed) (void)::fchmod(fd_, st.st_mode & 07777);
    return true;
}

bool AtomicFile::refuseNonFile(QString* error) {
    int errnum = 0;
    const QString why = NotAFileReason(target_, path_, &errnum);
    if (why.isEmpty()) return true;
    cancel();
    errno_ = errnum;
    if (error) *error = why;
    return false;
}

bool AtomicFile::write(const char* data, qint64 size, QString* error) {
    if (fd_ < 0) return fail(EBADF, error);
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno, error);
        }
        if (n == 0) return fail(ENOSPC, error);
        data += n;
        size -= n;
        written_ += n;
    }
    return true;
}

bool AtomicFile::commit(QString* error) {
    if (fd_ < 0) return fail(EBADF, error);
    // The data must be on the disk before the name points at it: a full disk or a failing
    // device shows here (delayed allocation), and then the old file is kept.
    while (::fsync(fd_) != 0) {
        if (errno == EINTR) continue;
        if (errno == EINVAL || errno == EROFS) break;  // a file system without sync (e.g. a pipe-like mount)
        return fail(errno, error);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        fd_ = -1;
        return fail(errno, error);
    }
    // Something put at the name while the data was written is not replaced either.
    if (!refuseNonFile(error)) return false;
    if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(errno, error);
    temp_.clear();
    SyncFolderOf(target_);
    return true;
}

void AtomicFile::cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    AtomicFile f(path);
    return f.open(error) && f.write(bytes, error) && f.commit(error);
}

// Copies source into dest through a temporary file beside dest, then removes source: a link
// that points into another file system cannot take a rename.
static bool CopyOver(const QString& source, const QString& dest, QString* error) {
    // What is moved is one of the program's own files: a draw file or a program at most.
    QFile in(source);
    if (!OpenRegularFile(&in, kProgramLimit, error)) return false;
    AtomicFile out(dest);  // takes the mode of the file it replaces
    if (!out.open(error)) return false;
    qint64 copied = 0;
    for (;;) {
        QByteArray piece;
        if (!ReadPiece(&in, source, kProgramLimit, &copied, &piece, error)) return false;
        if (piece.isEmpty()) break;
        if (!out.write(piece, error)) return false;
    }
    if (!out.commit(error)) return false;
    in.close();
    ::unlink(QFile::encodeName(source).constData());
    return true;
}

bool ReplaceFile(const QString& source, const QString& target, QString* error) {
    const QString dest = FinalTarget(target);
    int e = ELOOP;
    const QString notAFile = dest.isEmpty() ? QString() : NotAFileReason(dest, target);
    if (!notAFile.isEmpty()) {
        if (error) *error = notAFile;
        return false;
    }
    if (!dest.isEmpty()) {
        // The file keeps the mode it had (a user's read-only or private file stays so).
        struct stat st {};
        if (::stat(QFile::encodeName(dest).constData(), &st) == 0 && S_ISREG(st.st_mode))
            (void)::chmod(QFile::encodeName(source).constData(), st.st_mode & 07777);
        // rename(2) replaces an existing target atomically; QFile::rename refuses to.
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(dest).constData()) == 0) {
            if (dest != target) SyncFolderOf(dest);
            return true;
        }
        e = errno;
        if (e == EXDEV && dest != target) return CopyOver(source, dest, error);
    }
    if (error) *error = QStringLiteral("无法把 %1 改名为 %2：%3").arg(Name(source), Name(target), FileErrorText(e));
    return false;
}

namespace {

bool MatchesAny(const QString& name, const QStringList& patterns) {
    for (const QString& pattern : patterns) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch()) return true;
    }
    return false;
}

// True when a regular file of that path is old enough and its writer (pid > 0) is gone.
bool IsStale(const QString& path, qint64 pid, qint64 minAgeMs) {
    struct stat st {};
    // Only regular files: a link or anything else of that name was not written here.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if ((QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtime)) * 1000 < minAgeMs) return false;  // maybe under way
    if (pid == 0) return true;
    if (pid < 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // A running writer (or another process that now has its pid) keeps the file.
    return !(::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Removes folder's temporaries of the pid-named form whose target passes `written` and of the
// pid-less form whose target passes `oldForm`.
int RemoveStale(const QString& folder, const std::function<bool(const QString&)>& written,
                const std::function<bool(const QString&)>& oldForm, qint64 minAgeMs) {
    // Qt's lock and file beside a temporary it wrote into come with the pid form only.
    static const QRegularExpression temporary(
        QStringLiteral("^(.+)\\.tmp(?:(?:([0-9]{1,10})-)[0-9]{6}(?:\\.lock|\\.[A-Za-z0-9]{6})?|[0-9]{6})$"));
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = temporary.match(name);
        if (!m.hasMatch()) continue;
        const QString target = m.captured(1);
        const bool named = m.capturedLength(2) > 0;
        if (!(named ? written(target) : oldForm(target))) continue;
        const qint64 pid = named ? m.captured(2).toLongLong() : 0;
        if (named && pid <= 0) continue;
        const QString path = QDir(folder).filePath(name);
        if (IsStale(path, pid, minAgeMs) && ::unlink(QFile::encodeName(path).constData()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

int RemoveStaleTemporaries(const QString& folder, const TemporaryTargets& targets, qint64 minAgeMs) {
    return RemoveStale(
        folder, [&](const QString& target) { return MatchesAny(target, targets.written); },
        [&](const QString& target) { return MatchesAny(target, targets.oldForm); }, minAgeMs);
}

int RemoveStaleTemporariesOf(const QString& path, qint64 minAgeMs) {
    const QString target = FinalTarget(path);
    if (target.isEmpty()) return 0;
    const QFileInfo file(target);
    const QString name = file.fileName();
    return RemoveStale(
        file.absolutePath(), [&](const QString& t) { return t == name; }, [](const QString&) { return false; },
        minAgeMs);
}

int RemoveStaleLinkedTemporaries(const QString& folder, const QStringList& linkNames, qint64 minAgeMs) {
    int removed = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (!MatchesAny(name, linkNames)) continue;
        const QString link = QDir(folder).filePath(name);
        if (QFileInfo(link).isSymLink()) removed += RemoveStaleTemporariesOf(link, minAgeMs);
    }
    return removed;
}

}  // namespace common
