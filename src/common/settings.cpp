#include "common/settings.h"

#include "common/atomicfile.h"
#include "common/fileerror.h"
#include "common/localfile.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <signal.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace common {
namespace {

// Settings are a few short lines; a file past this is not ours.
constexpr qint64 kSettingsLimit = 64 * 1024;
// How long a save waits for the settings lock another program holds (another copy in its save).
constexpr int kSettingsLockWaitMs = 1000;

// QSettings reads its file whole, and takes "<file>.lock" when it writes, with blocking calls: a
// FIFO there would hold the program for good, and a file of /proc (which tells no size) would
// fill the memory. Both are checked before QSettings may touch them; empty when they can be used.
QString CheckedStore(const QString& path) {
    const QString lock = path + QStringLiteral(".lock");
    QString why;
    QByteArray bytes;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !ReadRegularFile(path, kSettingsLimit, &bytes, &why))
        return why;
    if (::lstat(QFile::encodeName(lock).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QStringLiteral("%1 不是文件").arg(QDir::toNativeSeparators(lock));
    return {};
}

// The store, or none (values read as missing, saves dropped) when its file cannot be used.
std::unique_ptr<QSettings> Store() {
    const QString path = SettingsFilePath();
    if (!CheckedStore(path).isEmpty()) return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString KeyOf(const QString& key) { return QStringLiteral("flag/") + key; }

// QSettings writes under "<file>.lock" (QLockFile), and a lock it cannot read (an empty one, left
// by a run killed just after making it) it waits for until the lock is 30 s old, with the
// window held all that time. QLockFile keeps an flock on the lock it holds, so a lock nobody
// holds that names no running process of this machine is left over: it goes before the write,
// as QLockFile itself removes a stale one (under an flock of its own, and only the file looked at).
enum class LockState { Absent, Held, LeftOver };

// Whether the lock's first lines (pid, program, machine) name a process running here; a lock of
// another machine is its own business.
bool OwnerRuns(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return false;
    const QByteArray host = lines.value(2).trimmed();
    if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8()) return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

LockState LookAtLock(const QByteArray& lock, bool removeLeftOver) {
    const int fd = ::open(lock.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return LockState::Absent;
    LockState state = LockState::Held;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        char head[512];
        const ssize_t n = ::pread(fd, head, sizeof head, 0);
        if (!OwnerRuns(QByteArray(head, n > 0 ? int(n) : 0))) {
            state = LockState::LeftOver;
            struct stat now {};
            if (removeLeftOver && ::lstat(lock.constData(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev)
                ::unlink(lock.constData());
        }
    }
    ::close(fd);
    return state;
}

void ClearLeftOverLock(const QString& path) {
    const QByteArray lock = QFile::encodeName(path + QStringLiteral(".lock"));
    if (LookAtLock(lock, false) != LockState::LeftOver) return;
    // A writer between making its lock and taking the flock on it (an instant) looks the same;
    // by a second look it holds it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    LookAtLock(lock, true);
}

// The first failed save of a run is said once, through the notice the program sets; so is the
// first save that found the settings in use by another program.
std::mutex noticeMutex;
std::function<void(const QString&)> saveNotice;
std::atomic<bool> saveFailureSaid{false};
std::atomic<bool> busySaid{false};

// Values set in this run that have not reached the file yet (it was in use or could not be
// written): read back from here, and written with the next save.
std::mutex pendingMutex;
QMap<QString, QString> pending;

// Why the settings cannot be written: from the error a write met (a full disk, a file-size limit),
// or else from what the system says to a write (a look at the modes would be wrong for root, whom
// only a read-only disk stops): a file made in the folder, then the settings file opened for writing.
// A settings file that is a link is written where the link leads: a failure there names that file
// and what is wrong with its folder (missing, read-only), not the link. Empty when path is no link.
QString LinkTargetText(const QString& path, int writeError) {
    const QString target = FinalTarget(path);
    if (target.isEmpty() || target == path) return {};
    const QString folderPath = QFileInfo(target).absolutePath();
    const QString folder = QDir::toNativeSeparators(folderPath);
    struct stat st {};
    QString what;
    if (::stat(QFile::encodeName(folderPath).constData(), &st) != 0)
        what = errno == ENOENT ? QStringLiteral("文件夹 %1 不存在").arg(folder)
                               : QStringLiteral("文件夹 %1：%2").arg(folder, FileErrorText(errno));
    else if (!S_ISDIR(st.st_mode))
        what = QStringLiteral("%1 不是文件夹").arg(folder);
    else if (writeError == EACCES || writeError == EPERM)
        what = QStringLiteral("文件夹 %1 没有写入权限").arg(folder);
    else if (writeError == EROFS)
        what = QStringLiteral("文件夹 %1 在只读的磁盘上").arg(folder);
    else
        what = FileErrorText(writeError);
    return QStringLiteral("设置无法保存：设置文件 %1 是链接，它指向的 %2 不能写入（%3）。本次运行中更改的设置不会保存。")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), what);
}

QString CannotSaveText(const QString& path, int writeError) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString text = QStringLiteral("设置无法保存：%1 不能写入（%2）。本次运行中更改的设置不会保存。");
    if (writeError != 0) {
        const QString throughLink = LinkTargetText(path, writeError);
        if (!throughLink.isEmpty()) return throughLink;
        return text.arg(QDir::toNativeSeparators(path), FileErrorText(writeError));
    }
    QDir().mkpath(folder);
    const QString where = QDir::toNativeSeparators(folder);
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.Lotvane.probe%1").arg(::getpid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return text.arg(where, FileErrorText(errno));
    const bool wrote = ::write(fd, "x", 1) == 1;
    const int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.constData());
    if (!wrote) return text.arg(where, FileErrorText(writeErrno));
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    const int openErrno = errno;
    if (file >= 0) ::close(file);
    return text.arg(QDir::toNativeSeparators(path), FileErrorText(file >= 0 ? 0 : openErrno));
}

void Say(std::atomic<bool>& said, const QString& text) {
    std::function<void(const QString&)> notice;
    {
        std::lock_guard<std::mutex> hold(noticeMutex);
        if (!saveNotice || said.exchange(true)) return;
        notice = saveNotice;
    }
    notice(text);
}

void SayCannotSave(const QString& path, int writeError = 0) { Say(saveFailureSaid, CannotSaveText(path, writeError)); }

// A store that stopped being usable in the run (the file grew past its limit, a folder took the
// lock's name): the values stay in the run, and why is said once.
void SayUnusable(const QString& why) {
    Say(saveFailureSaid, QStringLiteral("设置无法保存：设置文件不能使用（%1）。本次运行中更改的设置不会保存。").arg(why));
}

void SayInUse(const QString& path) {
    Say(busySaid, QStringLiteral("设置正被另一个程序使用（%1 被锁定），暂时不能保存。更改的设置保留在本次运行中，"
                                 "下次保存设置时一并写入。")
                      .arg(QDir::toNativeSeparators(path + QStringLiteral(".lock"))));
}

// Makes the file's next copy: its bytes now, beside it under a temporary name that carries this
// process's pid (so that a start can tell a killed save's leftover), with the file's mode. The
// temporary's name, or empty with *err.
QString CopyBeside(const QString& target, int* err) {
    QByteArray current;
    struct stat before {};
    const bool existed = ::stat(QFile::encodeName(target).constData(), &before) == 0;
    if (existed && !ReadRegularFile(target, kSettingsLimit, &current)) {
        *err = 0;
        return {};
    }
    QString temporary;
    const int fd = OpenTemporaryFor(target, 0600, &temporary);
    if (fd < 0) {
        *err = errno;
        return {};
    }
    bool ok = ::fchmod(fd, existed ? (before.st_mode & 0777) : 0600) == 0;
    // A write stopped short (a file-size limit) says why only when it is tried again.
    for (qsizetype done = 0; ok && done < current.size();) {
        const ssize_t n = ::write(fd, current.constData() + done, size_t(current.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *err = n < 0 ? errno : ENOSPC;
            ok = false;
        } else {
            done += n;
        }
    }
    ::close(fd);
    if (ok) return temporary;
    ::unlink(QFile::encodeName(temporary).constData());
    return {};
}

// QSettings knows a file it read by its size and time (to the millisecond): a new file alike in
// both would read as the old one, so its time moves on a millisecond.
void SetApartFrom(const QByteArray& temporary, const struct stat& before) {
    struct stat after {};
    if (::stat(temporary.constData(), &after) != 0 || after.st_size != before.st_size ||
        after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec / 1000000 != before.st_mtim.tv_nsec / 1000000)
        return;
    timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec / 1000000 + 1) * 1000000;
    if (times[1].tv_nsec >= 1000000000) {
        times[1].tv_sec += 1;
        times[1].tv_nsec -= 1000000000;
    }
    ::utimensat(AT_FDCWD, temporary.constData(), times, 0);
}

// Writes the values into the settings file while this process holds its lock: the file is copied
// into a file made beside it under a fresh name, QSettings writes the values there (in its own
// format, beside every other key), and that file is renamed over the settings. A settings file
// that is a link (settings kept elsewhere) stays one: the file it leads to is replaced, in its
// own folder. QSettings itself would wait for the lock without end. False when the folder or the
// file cannot be written, with the error met when one is known (else 0).
bool WriteUnderLock(const QString& path, const QMap<QString, QString>& values, int* err) {
    *err = 0;
    const QString target = FinalTarget(path);
    if (target.isEmpty()) {
        *err = ELOOP;
        return false;
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat before {};
    const bool existed = ::stat(name.constData(), &before) == 0;
    const QString copy = CopyBeside(target, err);
    if (copy.isEmpty()) return false;
    const QByteArray temporary = QFile::encodeName(copy);
    QSettings store(copy, QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it) store.setValue(KeyOf(it.key()), it.value());
    store.sync();
    bool ok = store.status() == QSettings::NoError;
    if (!ok) *err = errno == EFBIG || errno == ENOSPC ? errno : 0;
    if (ok) {
        // On the disk before the rename, so that a crash leaves the old settings or the new ones.
        const int written = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
        ok = written >= 0 && ::fsync(written) == 0;
        if (!ok) *err = errno;
        if (written >= 0) ::close(written);
    }
    if (ok && existed) SetApartFrom(temporary, before);
    if (ok && ::rename(temporary.constData(), name.constData()) == 0) return true;
    if (ok) *err = errno;
    ::unlink(temporary.constData());
    return false;
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Writes the values (all that are pending) under the settings lock, waited for a second at most;
// what reaches the file is no longer pending.
void WritePending(const QString& path, const QMap<QString, QString>& values) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ClearLeftOverLock(path);
    // The lock QSettings writes under, taken the way it takes it, but waited for a second at
    // most: a lock another program holds longer keeps the values for the next save, said once.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kSettingsLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError) return SayInUse(path);
        return SayCannotSave(path);
    }
    int writeError = 0;
    const bool written = WriteUnderLock(path, values, &writeError);
    lock.unlock();
    if (!written) return SayCannotSave(path, writeError);
    std::lock_guard<std::mutex> hold(pendingMutex);
    for (auto it = values.begin(); it != values.end(); ++it)
        if (pending.value(it.key()) == it.value()) pending.remove(it.key());
}

}  // namespace

QString SettingsFilePath() {
    // Where QSettings keeps the user's settings of organisation and application "Lotvane".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Lotvane/Lotvane.ini");
}

QString SettingsProblem() {
    const QString why = CheckedStore(SettingsFilePath());
    if (why.isEmpty()) return {};
    // The start says this, that the run's changes are not saved: a save says it no more.
    saveFailureSaid = true;
    return QStringLiteral("设置文件不能使用（%1）。本次运行使用默认设置，更改的设置不会保存。").arg(why);
}

QString GetSetting(const QString& key) {
    {
        std::lock_guard<std::mutex> hold(pendingMutex);
        const auto it = pending.constFind(key);
        if (it != pending.constEnd()) return *it;
    }
    const auto s = Store();
    return s ? s->value(KeyOf(key)).toString() : QString();
}

void SaveSetting(const QString& key, const QString& value) {
    const QString path = SettingsFilePath();
    const QString unusable = CheckedStore(path);
    QMap<QString, QString> values;
    {
        std::lock_guard<std::mutex> hold(pendingMutex);
        if (unusable.isEmpty() && pending.isEmpty()) {
            // A value that stands already is not written again: the file changes only when a setting does.
            const QSettings store(path, QSettings::IniFormat);
            if (store.contains(KeyOf(key)) && store.value(KeyOf(key)).toString() == value) return;
        }
        pending.insert(key, value);
        values = pending;
    }
    if (!unusable.isEmpty()) return SayUnusable(unusable);
    WritePending(path, values);
}

void ClearLeftOverSettingsLock() { ClearLeftOverLock(SettingsFilePath()); }

void SavePendingSettings() {
    QMap<QString, QString> values;
    {
        std::lock_guard<std::mutex> hold(pendingMutex);
        values = pending;
    }
    if (values.isEmpty()) return;
    const QString path = SettingsFilePath();
    if (!CheckedStore(path).isEmpty()) return;
    WritePending(path, values);
}

void SetSettingsSaveNotice(std::function<void(const QString& message)> notice) {
    std::lock_guard<std::mutex> hold(noticeMutex);
    saveNotice = std::move(notice);
    saveFailureSaid = false;
    busySaid = false;
}

bool HasSetting(const QString& key) {
    {
        std::lock_guard<std::mutex> hold(pendingMutex);
        if (pending.contains(key)) return true;
    }
    const auto s = Store();
    return s && s->contains(KeyOf(key));
}

bool SettingUseAllDraws() { return GetSetting(QStringLiteral("kj")) != QLatin1String("0"); }
void SaveUseAllDraws(bool on) { SaveSetting(QStringLiteral("kj"), Flag(on)); }

int SettingSmartScheme() {
    bool ok = false;
    const int v = GetSetting(QStringLiteral("zl")).trimmed().toInt(&ok);
    return ok ? v : 1;
}
void SaveSmartScheme(int scheme) { SaveSetting(QStringLiteral("zl"), QString::number(scheme)); }

QString SettingToleranceRange() {
    const QString v = GetSetting(QStringLiteral("rc"));
    return v.isEmpty() ? QStringLiteral("1") : v;
}
void SaveToleranceRange(const QString& range) { SaveSetting(QStringLiteral("rc"), range); }

bool SettingLotteryIsP3() { return GetSetting(QStringLiteral("fclx")) == QLatin1String("1"); }
void SaveLotteryIsP3(bool p3) { SaveSetting(QStringLiteral("fclx"), Flag(p3)); }

QString SettingExportPath() {
    const QString v = GetSetting(QStringLiteral("path"));
    return v.isEmpty() ? NumberFolder() + QLatin1Char('/') : v;
}
void SaveExportPath(const QString& folder) { SaveSetting(QStringLiteral("path"), folder); }

bool SettingSmartPick() { return GetSetting(QStringLiteral("zlxuanhao")) != QLatin1String("0"); }
void SaveSmartPick(bool on) { SaveSetting(QStringLiteral("zlxuanhao"), Flag(on)); }

}  // namespace common
