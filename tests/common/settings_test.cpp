// A settings write never waits on a lock left by a run that ended, waits about a second for one
// another program holds (then keeps the values and says so once), and a write that cannot reach
// the file is said once with the reason.
#include "common/atomicfile.h"
#include "common/settings.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace common;

QString LockPath() { return SettingsFilePath() + QStringLiteral(".lock"); }

// Keeps a lock's time at now while it lives: QLockFile would wait for such a lock it cannot
// read for ever instead of 30 s, so a write that waits on it is caught by a hang guard alone.
class FreshLock {
public:
    FreshLock() {
        toucher_ = std::thread([this] {
            const QByteArray lock = QFile::encodeName(LockPath());
            const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (!stop_) {
                if (std::chrono::steady_clock::now() > guard) {  // a guard against hanging, not a measurement
                    gaveUp_ = true;
                    return;
                }
                ::utimensat(AT_FDCWD, lock.constData(), nullptr, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~FreshLock() { stop(); }
    // True when the write outlasted the guard.
    bool stop() {
        stop_ = true;
        if (toucher_.joinable()) toucher_.join();
        return gaveUp_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> gaveUp_{false};
    std::thread toucher_;
};

void WriteLock(const QByteArray& bytes) {
    QFile lock(LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.write(bytes);
}

}  // namespace

TEST(SettingsLock, LockOfARunThatEndedIsTakenAtOnce) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath()));
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"an empty lock (killed right after making it)", QByteArray()},
        {"a lock of unreadable text", QByteArray("not a lock\n")},
        {"a lock of a process that has ended",
         QByteArray::number(qint64(testsupport::GonePid())) + "\nSifmora\n" + host + "\n"},
    };
    int value = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLock(c.bytes);
        FreshLock fresh;
        SaveSmartScheme(++value);
        EXPECT_FALSE(fresh.stop());
        EXPECT_EQ(SettingSmartScheme(), value);
        EXPECT_FALSE(QFileInfo::exists(LockPath()));  // taken, and given back after the write
    }
}

namespace {

// Another program holding the settings lock from a process of its own until the test lets go:
// flocked, as QLockFile holds it (a copy of another program folder stuck in its save), or
// naming a live process of this program's name with no flock (as QLockFile cannot tell from a
// holder). Released with the pipe the test closes.
class LiveLockHolder {
public:
    explicit LiveLockHolder(bool flocked) {
        int pidPipe[2];
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0 || ::pipe(pidPipe) != 0) return;
        const QByteArray lock = QFile::encodeName(LockPath());
        char self[4096] = {};
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        const QByteArray name = QFileInfo(QString::fromLocal8Bit(self, n > 0 ? int(n) : 0)).fileName().toLocal8Bit();
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls to the system here: the lock's text (as QLockFile writes it, naming this
            // child) is made by the parent and handed over.
            ::close(ready_[0]);
            ::close(release_[1]);
            char text[512];
            const ssize_t got = ::read(pidPipe[0], text, sizeof text);
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            bool ok = got > 0 && fd >= 0 && ::write(fd, text, size_t(got)) == got;
            if (ok && flocked) ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            const char c = ok ? 'y' : 'n';
            (void)!::write(ready_[1], &c, 1);
            char wait;
            (void)!::read(release_[0], &wait, 1);
            ::unlink(lock.constData());
            ::_exit(0);
        }
        const QByteArray text = QByteArray::number(qint64(pid_)) + '\n' + name + '\n' + host + '\n';
        (void)!::write(pidPipe[1], text.constData(), size_t(text.size()));
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        ::close(ready_[1]);
        ::close(release_[0]);
        char c = 'n';
        held_ = ::read(ready_[0], &c, 1) == 1 && c == 'y';
    }
    ~LiveLockHolder() { release(); }
    void release() {
        if (pid_ <= 0) return;
        ::close(release_[1]);
        ::close(ready_[0]);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool held_ = false;

private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
};

QByteArray StoredText() {
    QFile ini(SettingsFilePath());
    return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
}

}  // namespace

// A lock held by another live program (a copy in another program folder stuck in its save) never
// holds the window: each save gives up after about a second, the first one says once that the
// settings are in use, and the values are kept, read back and written with the next save once
// the lock is free.
TEST(SettingsLock, LockHeldByAnotherProgramEndsTheSaveAndKeepsTheValues) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath()));
    for (bool flocked : {true, false}) {
        SCOPED_TRACE(flocked ? "a holder with an flock" : "a lock naming a live process of this name");
        SaveSmartScheme(2);
        SaveUseAllDraws(true);
        QStringList said;
        SetSettingsSaveNotice([&](const QString& message) { said << message; });
        LiveLockHolder holder(flocked);
        ASSERT_TRUE(holder.held_);
        std::atomic<bool> saved{false};
        std::thread saver([&] {
            SaveSmartScheme(3);
            SaveUseAllDraws(false);
            saved = true;
        });
        // A hang guard only: the saves are expected in about two seconds.
        for (int i = 0; i < 1200 && !saved; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const bool ended = saved;
        if (!ended) holder.release();
        saver.join();
        ASSERT_TRUE(ended);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("设置正被另一个程序使用"))) << said[0].toStdString();
        EXPECT_TRUE(StoredText().contains("zl=2"));
        EXPECT_TRUE(StoredText().contains("kj=1"));
        EXPECT_EQ(SettingSmartScheme(), 3);
        EXPECT_FALSE(SettingUseAllDraws());
        EXPECT_TRUE(QFileInfo::exists(LockPath()));  // the other program's, left as it is

        holder.release();
        // The kept values reach the file with the next save, or with the last try as the run ends.
        if (flocked) {
            SaveToleranceRange(QStringLiteral("4"));
        } else {
            SavePendingSettings();
        }
        const QByteArray stored = StoredText();
        EXPECT_TRUE(stored.contains("zl=3") && stored.contains("kj=0")) << stored.toStdString();
        if (flocked) {
            EXPECT_TRUE(stored.contains("rc=4")) << stored.toStdString();
        }
        EXPECT_EQ(said.size(), 1);
        SetSettingsSaveNotice({});
    }
}

// A settings folder that cannot be written: the value stays as it was and the first failed
// save says why, once.
TEST(SettingsSave, FolderThatCannotBeWrittenIsSaidOnce) {
    const QString folder = QFileInfo(SettingsFilePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    SaveLotteryIsP3(false);
    QStringList said;
    SetSettingsSaveNotice([&](const QString& message) { said << message; });
    {
        testsupport::ReadOnlyFolder readOnly(folder);
        if (!readOnly.isReadOnly()) {
            SetSettingsSaveNotice({});
            GTEST_SKIP() << "the folder could not be made read-only here";
        }
        SaveLotteryIsP3(true);
        SaveSmartScheme(9);
        // (The process itself keeps seeing what it set: QSettings holds it to write later.)
        QFile ini(SettingsFilePath());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ini.readAll().contains("fclx=0"));
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("设置无法保存："))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QDir::toNativeSeparators(folder))) << said[0].toStdString();
        // Read-only bound for root, no permission otherwise.
        EXPECT_TRUE(said[0].contains(QStringLiteral("磁盘是只读的")) || said[0].contains(QStringLiteral("没有写入权限")))
            << said[0].toStdString();
        EXPECT_TRUE(testsupport::FilesIn(folder).filter(QStringLiteral("probe")).isEmpty());
    }
    // Writable again: saves go through, and nothing more is said.
    SaveToleranceRange(QStringLiteral("2"));
    QFile ini(SettingsFilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("fclx=1"));
    EXPECT_EQ(said.size(), 1);
    SetSettingsSaveNotice({});
}

namespace {

// The settings file moved away for a test and put back after it, whatever the test left at its name.
class KeptSettingsFile {
public:
    KeptSettingsFile() : ini_(SettingsFilePath()) {
        QDir().mkpath(QFileInfo(ini_).absolutePath());
        SaveSmartScheme(2);
        bytes_ = StoredText();
    }
    ~KeptSettingsFile() {
        QFile::remove(ini_);
        QDir().rmdir(ini_);
        QFile f(ini_);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes_);
    }
    KeptSettingsFile(const KeptSettingsFile&) = delete;
    KeptSettingsFile& operator=(const KeptSettingsFile&) = delete;
    QByteArray bytes() const { return bytes_; }

private:
    QString ini_;
    QByteArray bytes_;
};

// What a save leaves beside the settings file but the settings lock.
QStringList TemporariesIn(const QString& folder) {
    return testsupport::FilesIn(folder).filter(QRegularExpression(QStringLiteral("\\.ini\\.(?!lock$)")));
}

}  // namespace

// Settings kept elsewhere (a dotfiles folder) through a link: every save writes the file the link
// leads to, in that file's folder, and the link stays a link; a chain of links, relative or not,
// is followed to its end.
TEST(SettingsSave, LinkedSettingsFileStaysALink) {
    const KeptSettingsFile kept;
    const QString ini = SettingsFilePath();
    const QString folder = QFileInfo(ini).absolutePath();
    QTemporaryDir dotfiles;
    ASSERT_TRUE(dotfiles.isValid());
    const QString real = dotfiles.filePath(QStringLiteral("lotvane.ini"));
    const QString hop = dotfiles.filePath(QStringLiteral("hop.ini"));
    const struct {
        const char* what;
        QString linkTo;  // what the settings file's link holds
        QString hop;     // a second link on the way, when not empty
    } cases[] = {
        {"a link to the file", real, {}},
        {"a relative link", QDir(folder).relativeFilePath(real), {}},
        {"a chain of two links", hop, QStringLiteral("lotvane.ini")},
    };
    int value = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ini);
        QFile::remove(hop);
        {
            QFile f(real);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(kept.bytes());
        }
        if (!c.hop.isEmpty()) {
            ASSERT_EQ(::symlink(QFile::encodeName(c.hop).constData(), QFile::encodeName(hop).constData()), 0);
        }
        ASSERT_EQ(::symlink(QFile::encodeName(c.linkTo).constData(), QFile::encodeName(ini).constData()), 0);
        SaveSmartScheme(++value);
        SaveToleranceRange(QString::number(value));
        EXPECT_TRUE(QFileInfo(ini).isSymLink());
        if (!c.hop.isEmpty()) {
            EXPECT_TRUE(QFileInfo(hop).isSymLink());
        }
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray stored = f.readAll();
        EXPECT_TRUE(stored.contains("zl=" + QByteArray::number(value))) << stored.toStdString();
        EXPECT_TRUE(stored.contains("rc=" + QByteArray::number(value))) << stored.toStdString();
        EXPECT_EQ(SettingSmartScheme(), value);
        EXPECT_EQ(TemporariesIn(folder), QStringList());
        EXPECT_EQ(TemporariesIn(dotfiles.path()), QStringList());
    }
    QFile::remove(ini);
    SaveToleranceRange(QStringLiteral("1"));
}

// A settings file linked into a folder that is missing or cannot be written: the link stays, the
// values stay in the run, and the message names the file the link leads to and what is wrong with
// its folder, not the link.
TEST(SettingsSave, LinkIntoAFolderThatCannotBeWrittenNamesWhereItLeads) {
    const QString ini = SettingsFilePath();
    QTemporaryDir dotfiles;
    ASSERT_TRUE(dotfiles.isValid());
    const QString gone = dotfiles.filePath(QStringLiteral("gone"));
    const QString locked = dotfiles.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const struct {
        const char* what;
        QString folder;
        QStringList reasons;  // one of them is said
    } cases[] = {
        {"a folder that is missing", gone, {QStringLiteral("文件夹 %1 不存在").arg(QDir::toNativeSeparators(gone))}},
        // Read-only bound for root, no permission otherwise.
        {"a folder that cannot be written", locked,
         {QStringLiteral("文件夹 %1 在只读的磁盘上").arg(QDir::toNativeSeparators(locked)),
          QStringLiteral("文件夹 %1 没有写入权限").arg(QDir::toNativeSeparators(locked))}},
    };
    int value = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KeptSettingsFile kept;
        const QString target = c.folder + QStringLiteral("/lotvane.ini");
        QFile::remove(ini);
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(ini).constData()), 0);
        std::optional<testsupport::ReadOnlyFolder> readOnly;
        if (c.folder == locked) {
            readOnly.emplace(locked);
            if (!readOnly->isReadOnly()) continue;  // nothing stops this user here
        }
        QStringList said;
        SetSettingsSaveNotice([&](const QString& message) { said << message; });
        SaveSmartScheme(++value);
        SetSettingsSaveNotice({});
        EXPECT_EQ(SettingSmartScheme(), value);
        EXPECT_TRUE(QFileInfo(ini).isSymLink());
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("设置无法保存：设置文件 %1 是链接，它指向的 %2 不能写入（")
                                           .arg(QDir::toNativeSeparators(ini), QDir::toNativeSeparators(target))))
            << said[0].toStdString();
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const QString& r) { return said[0].contains(r); }))
            << said[0].toStdString();
        QFile::remove(ini);
    }
    SavePendingSettings();
}

// A settings file reached through as many links as the system follows (open(2) follows 40) is
// read and written where they lead; one link more is refused as a loop, said in Chinese, and the
// file at the end is left as it was.
TEST(SettingsSave, ChainOfLinksIsFollowedAsFarAsTheSystemFollowsIt) {
    const QString ini = SettingsFilePath();
    QTemporaryDir dotfiles;
    ASSERT_TRUE(dotfiles.isValid());
    const QString real = dotfiles.filePath(QStringLiteral("lotvane.ini"));
    for (const int links : {kMaxLinksFollowed, kMaxLinksFollowed + 1}) {
        SCOPED_TRACE(links);
        const KeptSettingsFile kept;
        {
            QFile f(real);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(kept.bytes());
        }
        // The settings file is the first link, hop1 .. hop<links - 1> the others.
        QString previous = real;
        for (int hop = links - 1; hop >= 1; --hop) {
            const QString name = dotfiles.filePath(QStringLiteral("hop%1").arg(hop));
            QFile::remove(name);
            ASSERT_EQ(::symlink(QFile::encodeName(previous).constData(), QFile::encodeName(name).constData()), 0);
            previous = name;
        }
        QFile::remove(ini);
        ASSERT_EQ(::symlink(QFile::encodeName(previous).constData(), QFile::encodeName(ini).constData()), 0);
        // What the system itself does with the chain.
        const int fd = ::open(QFile::encodeName(ini).constData(), O_RDONLY | O_CLOEXEC);
        const int openErrno = errno;
        if (fd >= 0) ::close(fd);
        const bool followed = links <= kMaxLinksFollowed;
        ASSERT_EQ(fd >= 0, followed);
        if (!followed) {
            ASSERT_EQ(openErrno, ELOOP);
        }

        QStringList said;
        SetSettingsSaveNotice([&](const QString& message) { said << message; });
        SaveSmartScheme(70 + links);
        SetSettingsSaveNotice({});
        EXPECT_EQ(SettingSmartScheme(), 70 + links);
        EXPECT_TRUE(QFileInfo(ini).isSymLink());
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray stored = f.readAll();
        if (followed) {
            EXPECT_TRUE(stored.contains("zl=" + QByteArray::number(70 + links))) << stored.toStdString();
            EXPECT_EQ(said, QStringList());
        } else {
            EXPECT_EQ(stored, kept.bytes());
            ASSERT_EQ(said.size(), 1);
            EXPECT_EQ(said[0], QStringLiteral("设置无法保存：%1 不能写入（符号链接层数太多或指向自身）。本次运行中更改的设置不会保存。")
                                   .arg(QDir::toNativeSeparators(ini)));
        }
        QFile::remove(ini);
        SavePendingSettings();
    }
}

// Settings that stop being usable while the program runs (the file grown past its limit, a folder
// at the lock's name): a save keeps its value in the run and says once that settings cannot be
// saved, with the reason; the file is left as it is, and the kept values reach it with the first
// save after it can be used again.
TEST(SettingsSave, SettingsThatBecomeUnusableKeepTheValueAndSaySoOnce) {
    const QString ini = SettingsFilePath();
    const struct {
        const char* what;
        std::function<void()> spoil, mend;
        const char* reason;
    } cases[] = {
        {"a file grown past its limit",
         [&] {
             QFile f(ini);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(70 * 1024, ';'));
         },
         [&] {
             QFile f(ini);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const QByteArray bytes = f.readAll();
             ASSERT_TRUE(f.resize(bytes.size() - 70 * 1024));
         },
         "上限"},
        {"a folder at the lock's name", [&] { ASSERT_TRUE(QDir().mkdir(ini + ".lock")); },
         [&] { ASSERT_TRUE(QDir().rmdir(ini + ".lock")); }, "不是文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KeptSettingsFile kept;
        QStringList said;
        SetSettingsSaveNotice([&](const QString& message) { said << message; });
        c.spoil();
        const QByteArray spoiled = StoredText();
        SaveSmartScheme(6);
        SaveUseAllDraws(false);
        EXPECT_EQ(SettingSmartScheme(), 6);
        EXPECT_FALSE(SettingUseAllDraws());
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("设置无法保存："))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QString::fromUtf8(c.reason))) << said[0].toStdString();
        EXPECT_EQ(StoredText(), spoiled);
        c.mend();
        SaveToleranceRange(QStringLiteral("3"));
        const QByteArray stored = StoredText();
        EXPECT_TRUE(stored.contains("zl=6") && stored.contains("kj=0") && stored.contains("rc=3")) << stored.toStdString();
        EXPECT_EQ(said.size(), 1);
        SetSettingsSaveNotice({});
        SaveUseAllDraws(true);
        SaveToleranceRange(QStringLiteral("1"));
    }
}

// A save killed after making its copy and before the rename (here by the kernel, as a file-size
// limit ends a writer that does not ignore it) leaves that copy under a name that carries its
// writer's pid: the start's sweep tells it from a live save's and removes it, and the lock the
// killed save held is taken away, so that the next save goes through.
TEST(SettingsSave, KilledSaveLeavesACopyTheStartRemoves) {
    const KeptSettingsFile kept;
    const QString ini = SettingsFilePath();
    const QString folder = QFileInfo(ini).absolutePath();
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        for (int i = 0; i < 40; ++i) f.write("k" + QByteArray::number(i) + "=a value the copy must hold\n");
    }
    ASSERT_GT(QFileInfo(ini).size(), 1000);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SaveSmartScheme(9);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const QStringList left = TemporariesIn(folder);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("Lotvane.ini.tmp%1-").arg(child))) << left[0].toStdString();
    // A live save's copy (this process's pid) beside it, as old.
    const QString live = QDir(folder).filePath(QStringLiteral("Lotvane.ini.tmp%1-123456").arg(::getpid()));
    {
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const timespec old{::time(nullptr) - 15 * 60, 0};
    const timespec times[2] = {old, old};
    for (const QString& name : left + QStringList{QFileInfo(live).fileName()})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(QDir(folder).filePath(name)).constData(), times, 0), 0);
    EXPECT_EQ(RemoveStaleTemporariesOf(ini), 1);
    EXPECT_EQ(TemporariesIn(folder), (QStringList{QFileInfo(live).fileName()}));
    QFile::remove(live);
    ClearLeftOverSettingsLock();
    SaveSmartScheme(9);
    EXPECT_TRUE(StoredText().contains("zl=9"));
    EXPECT_EQ(TemporariesIn(folder), QStringList());
}

// A file-size limit below the settings file's size: the save says the disk is full (not an
// unknown failure), keeps its value in the run, leaves no copy behind, and the value reaches the
// file with the first save after the limit is gone.
TEST(SettingsSave, FileSizeLimitIsSaidAsAFullDisk) {
    const KeptSettingsFile kept;
    const QString ini = SettingsFilePath();
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        for (int i = 0; i < 40; ++i) f.write("k" + QByteArray::number(i) + "=a value the copy must hold\n");
    }
    QStringList said;
    SetSettingsSaveNotice([&](const QString& message) { said << message; });
    {
        testsupport::FileSizeLimit limit(500);
        SaveSmartScheme(8);
    }
    EXPECT_EQ(SettingSmartScheme(), 8);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("设置无法保存："))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("磁盘空间不足"))) << said[0].toStdString();
    EXPECT_EQ(TemporariesIn(QFileInfo(ini).absolutePath()), QStringList());
    SaveToleranceRange(QStringLiteral("1"));
    EXPECT_TRUE(StoredText().contains("zl=8"));
    SetSettingsSaveNotice({});
}
