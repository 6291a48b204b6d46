// The one-copy lock, with real copies (instanceprobe.cpp): one copy per program folder whatever
// the environment of the starts, a holder killed at any moment leaves nothing to take over, a
// holder that never answers is said; against what others put in its way, a link planted at the
// naming file's name loses its name only, a copied program folder runs on its own, a naming file
// removed again and again lets no second copy in, and the naming file's temporary carries its
// maker's pid.
#include "platform/closerequest.h"
#include "platform/instanceendpoint.h"
#include "platform/instancelock.h"

#include "instanceprobes.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace instanceprobes;
using testsupport::SilentHolder;

namespace {

const QByteArray kDraws = "2020001 1 2 3\r\n2020002 4 5 6\r\n2020003 7 8 9\r\n";

bool Holding(QProcess& probe) {
    return probe.waitForReadyRead(20000) && probe.readLine() == "holding\n";
}

bool SaysShown(QProcess& probe) {
    return Eventually([&] { return probe.canReadLine() || probe.waitForReadyRead(50); }) && probe.readLine() == "shown\n";
}

// A second start ends beside the running copy (exit 3 of the probe), whose "shown" it caused.
void SecondStartEndsBeside(QProcess& holder, const QString& markers, const QString& runtime) {
    auto second = StartProbeIn(markers, 150, runtime);
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitCode(), 3) << second->readAllStandardError().toStdString();
    EXPECT_TRUE(SaysShown(holder));
}

void Kill(QProcess& probe, const QString& markers) {
    probe.kill();
    probe.waitForFinished(20000);
    QFile::remove(QDir(markers).filePath("running"));
}

struct stat Look(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

}  // namespace

TEST(InstanceLockTest, LinkAtTheLocksNameLosesItsNameOnlyBeforeAStartAndWhileACopyRuns) {
    testsupport::ProgramDir dir;
    RuntimeFolder runtime;
    QTemporaryDir markers, otherRuntime;
    ASSERT_TRUE(markers.isValid() && otherRuntime.isValid());
    dir.write(QStringLiteral("HAO.TXT"), kDraws);
    const QString draws = dir.file(QStringLiteral("HAO.TXT"));
    const QString lock = platform::InstanceLockPath("ProbeApp");
    // Each link is put in place over whatever stands at the name, in one rename.
    const QByteArray planted = QFile::encodeName(dir.file(QStringLiteral("planted")));
    const auto over = [&](bool made) {
        return made && ::rename(planted.constData(), QFile::encodeName(lock).constData()) == 0;
    };
    const struct {
        const char* what;
        std::function<bool()> plant;
    } cases[] = {
        {"a hard link to the draws", [&] { return over(::link(QFile::encodeName(draws).constData(), planted.constData()) == 0); }},
        {"a symbolic link to the draws", [&] { return over(::symlink(QFile::encodeName(draws).constData(), planted.constData()) == 0); }},
    };
    // The name leads to a file of the copy's own: a regular file, not the draws.
    const auto ownNaming = [&] {
        const struct stat named = Look(lock);
        return S_ISREG(named.st_mode) && named.st_nlink == 1 && named.st_ino != Look(draws).st_ino;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lock);
        ASSERT_TRUE(c.plant());
        auto holder = StartProbe(markers.path(), 600000);
        ASSERT_TRUE(Holding(*holder)) << holder->readAllStandardError().toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("HAO.TXT")), kDraws);
        EXPECT_EQ(Look(draws).st_nlink, 1u);
        EXPECT_TRUE(ownNaming());

        // Planted again while the copy runs: the copy names itself anew, the draws stay as they are.
        ASSERT_TRUE(c.plant());
        EXPECT_TRUE(Eventually(ownNaming));
        EXPECT_EQ(dir.read(QStringLiteral("HAO.TXT")), kDraws);
        EXPECT_EQ(Look(draws).st_nlink, 1u);
        // The name still leads a start from another environment to the running copy.
        SecondStartEndsBeside(*holder, markers.path(), otherRuntime.path());
        Kill(*holder, markers.path());
    }
}

// A copy of the program folder, by `cp -a` or by `cp -al` (the naming file then a hard link to the
// original's), is a folder with a lock of its own: it starts beside the original, and two starts
// of either folder still meet at that folder's lock.
TEST(InstanceLockTest, CopiedProgramFolderStartsBesideTheOriginal) {
    RuntimeFolder runtime;
    for (const char* how : {"-a", "-al"}) {
        SCOPED_TRACE(how);
        QTemporaryDir base, markersA, markersB;
        ASSERT_TRUE(base.isValid() && markersA.isValid() && markersB.isValid());
        const QString original = base.filePath(QStringLiteral("original"));
        const QString copy = base.filePath(QStringLiteral("copy"));
        ASSERT_TRUE(QDir().mkdir(original));
        {
            QFile f(QDir(original).filePath(QStringLiteral("HAO.TXT")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kDraws);
        }
        testsupport::EnvVar program("SIFMORA_DIR", original);
        auto first = StartProbe(markersA.path(), 600000);
        ASSERT_TRUE(Holding(*first)) << first->readAllStandardError().toStdString();
        const QString lock = platform::InstanceLockPath("ProbeApp");
        QFile naming(lock);
        ASSERT_TRUE(naming.open(QIODevice::ReadOnly));
        const QByteArray named = naming.readAll();
        naming.close();
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QString::fromLatin1(how), original, copy}), 0);
        {
            testsupport::EnvVar there("SIFMORA_DIR", copy);
            auto beside = StartProbe(markersB.path(), 600000);
            ASSERT_TRUE(Holding(*beside)) << beside->readAllStandardError().toStdString();
            SecondStartEndsBeside(*beside, markersB.path(), runtime.base.path());
            Kill(*beside, markersB.path());
        }
        SecondStartEndsBeside(*first, markersA.path(), runtime.base.path());
        // The original's naming file was never written through the copy's name.
        ASSERT_TRUE(naming.open(QIODevice::ReadOnly));
        EXPECT_EQ(naming.readAll(), named);
        EXPECT_EQ(Look(lock).st_nlink, 1u);
        Kill(*first, markersA.path());
    }
}

// The naming file removed every 2 ms while a copy runs: every later start still meets the lock
// (the folder's, which no removal touches) and ends beside the copy.
TEST(InstanceLockTest, NamingFileRemovedAgainAndAgainLetsNoSecondCopyIn) {
    testsupport::ProgramDir dir;
    RuntimeFolder runtime;
    QTemporaryDir markers;
    ASSERT_TRUE(markers.isValid());
    auto holder = StartProbe(markers.path(), 600000);
    ASSERT_TRUE(Holding(*holder)) << holder->readAllStandardError().toStdString();
    const QByteArray lock = QFile::encodeName(platform::InstanceLockPath("ProbeApp"));
    std::atomic<bool> stop{false};
    std::thread remover([&] {
        while (!stop) {
            ::unlink(lock.constData());
            ::usleep(2000);
        }
    });
    for (int i = 0; i < 10; ++i) {
        auto second = StartProbe(markers.path(), 150);
        ASSERT_TRUE(second->waitForFinished(60000));
        EXPECT_EQ(second->exitCode(), 3) << i << " " << second->readAllStandardError().toStdString();
    }
    stop = true;
    remover.join();
    EXPECT_EQ(holder->state(), QProcess::Running);
    Kill(*holder, markers.path());
}

namespace {

// CPU time a process has used, in clock ticks (user and system), from /proc; -1 when unknown.
long long CpuTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Names made in a folder while the object lives, of files whose name starts with prefix.
class MadeNames {
public:
    MadeNames(const QString& folder, const QByteArray& prefix) : prefix_(prefix) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~MadeNames() {
        if (fd_ >= 0) ::close(fd_);
    }
    // How many so far; a queue that overflowed counts as more than any bound here.
    int count() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->mask & IN_Q_OVERFLOW) count_ += 1000000;
                else if (e->len > 0 && QByteArray(e->name).startsWith(prefix_)) {
                    ++count_;
                    names_ << QFile::decodeName(e->name);
                }
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count_;
    }
    QStringList names() {
        count();
        return names_;
    }

private:
    QByteArray prefix_;
    int fd_ = -1;
    int count_ = 0;
    QStringList names_;
};

}  // namespace

// The program folder on a full disk and its naming file removed while a copy runs: the copy
// cannot make it again. It tries at a bounded pace (its own attempts do not wake it again), with
// no temporary left even when it is killed, and names itself again once there is room.
TEST(InstanceLockTest, NamingFileThatCannotBeRemadeIsRetriedCalmlyAndLeavesNoTemporary) {
    testsupport::SmallDisk disk(512 * 1024);
    if (!disk.isMounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    RuntimeFolder runtime;
    QTemporaryDir markers;
    ASSERT_TRUE(markers.isValid());
    const QString program = disk.file("program");
    ASSERT_TRUE(QDir().mkdir(program));
    testsupport::EnvVar programDir("SIFMORA_DIR", program);
    const QString lock = platform::InstanceLockPath("ProbeApp");
    auto temporaries = [&] {
        return QDir(program).entryList({QStringLiteral(".ProbeApp.lock.*")}, QDir::Files | QDir::Hidden | QDir::System);
    };
    for (int round = 0; round < 3; ++round) {
        auto holder = StartProbe(markers.path(), 600000);
        ASSERT_TRUE(Holding(*holder)) << holder->readAllStandardError().toStdString();
        ASSERT_TRUE(QFileInfo(lock).isFile());
        disk.fill(0);
        // Removed with its room kept (a second name holds its bytes), so the disk stays full.
        const QString kept = QDir(program).filePath("kept");
        ASSERT_EQ(::link(QFile::encodeName(lock).constData(), QFile::encodeName(kept).constData()), 0);
        MadeNames attempts(program, ".ProbeApp.lock.");
        ASSERT_EQ(::unlink(QFile::encodeName(lock).constData()), 0);
        const long long before = CpuTicks(holder->processId());
        QThread::msleep(3000);  // a stretch to look at, never a measure
        const long long used = CpuTicks(holder->processId()) - before;
        // Far fewer than a thread woken by its own attempts makes; a second of CPU is no pace at all.
        EXPECT_LE(attempts.count(), 10) << round;
        EXPECT_LT(used, ::sysconf(_SC_CLK_TCK)) << round;
        EXPECT_FALSE(QFileInfo::exists(lock)) << round;
        if (round == 0) {
            // Room again: the copy names itself again.
            QFile::remove(disk.file(".filler"));
            EXPECT_TRUE(Eventually([&] { return QFileInfo(lock).isFile(); }));
            EXPECT_EQ(holder->state(), QProcess::Running);
        }
        // Killed at whatever point of an attempt.
        Kill(*holder, markers.path());
        EXPECT_EQ(temporaries(), QStringList()) << round;
        for (const QString& name : temporaries()) QFile::remove(QDir(program).filePath(name));
        QFile::remove(kept);
        QFile::remove(lock);
        QFile::remove(disk.file(".filler"));
    }
}

// The naming file is made under a temporary name that carries its maker's pid, the form a start
// sweeps once its writer is gone (startup/leftovers.h): a copy killed between making it and
// renaming it into place leaves nothing for good.
TEST(InstanceLockTest, NamingFileIsMadeUnderATemporaryNameThatCarriesThePid) {
    testsupport::ProgramDir dir;
    RuntimeFolder runtime;
    MadeNames made(dir.path(), ".TestApp.lock");
    platform::SingleInstance instance(QStringLiteral("TestApp"));
    ASSERT_TRUE(instance.acquire());
    ASSERT_TRUE(QFileInfo(platform::InstanceLockPath(QStringLiteral("TestApp"))).isFile());
    const QRegularExpression swept(QStringLiteral("^\\.TestApp\\.lock\\.tmp%1-[0-9]{6}$").arg(::getpid()));
    const QStringList temporaries = made.names().filter(QRegularExpression(QStringLiteral("^\\.TestApp\\.lock.")));
    ASSERT_FALSE(temporaries.isEmpty()) << made.names().join(QLatin1Char(' ')).toStdString();
    for (const QString& name : temporaries) EXPECT_TRUE(swept.match(name).hasMatch()) << name.toStdString();
}

TEST(InstanceLockTest, OneCopyPerProgramFolder) {
    testsupport::ProgramDir dir;
    EXPECT_FALSE(platform::IsInstanceRunning("TestApp"));
    {
        platform::SingleInstance first("TestApp");
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(first.acquire());  // again: still ours
        platform::SingleInstance second("TestApp");
        EXPECT_FALSE(second.acquire());
        platform::SingleInstance other("OtherApp");
        EXPECT_TRUE(other.acquire());
        {
            testsupport::ProgramDir elsewhere;  // another installation
            platform::SingleInstance there("TestApp");
            EXPECT_TRUE(there.acquire());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(platform::InstanceLockPath("TestApp")));  // went with its holder
    platform::SingleInstance after("TestApp");
    EXPECT_TRUE(after.acquire());  // released when the first copy ended
}

// The lock is the kernel's: a holder killed at any moment leaves nothing to take over, and of
// several starts at once exactly one runs at a time, the others end because it answers.
TEST(InstanceLockTest, ManyStartsAtOnceNeverRunTwoCopies) {
    testsupport::ProgramDir dir;
    QTemporaryDir markers;
    ASSERT_TRUE(markers.isValid());
    for (int round = 0; round < 12; ++round) {
        if (round % 3 == 0) {
            // A copy killed while it holds the lock.
            auto holder = StartProbe(markers.path(), 60000);
            ASSERT_TRUE(holder->waitForReadyRead(20000)) << round;
            ASSERT_EQ(holder->readLine(), "holding\n");
            holder->kill();
            ASSERT_TRUE(holder->waitForFinished(20000));
            ASSERT_TRUE(QFile::remove(QDir(markers.path()).filePath("running")));
            if (round == 0) {
                platform::SingleInstance next("ProbeApp");
                next.answerWaitMs = 0;  // the lock must be free now, not after some wait
                QString why;
                EXPECT_TRUE(next.acquire(&why)) << why.toStdString();
            }
        }
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < 4; ++i) copies.push_back(StartProbe(markers.path(), 150));
        int ran = 0;
        for (auto& p : copies) {
            ASSERT_TRUE(p->waitForFinished(60000)) << round;
            ASSERT_EQ(p->exitStatus(), QProcess::NormalExit) << round;
            const int code = p->exitCode();
            EXPECT_TRUE(code == 0 || code == 3) << "round " << round << " exit " << code << " "
                                                << p->readAllStandardError().toStdString();
            ran += code == 0;
        }
        EXPECT_GE(ran, 1) << round;
    }
}

// A process that holds the lock but never answers (not one of ours, or a copy that hangs) is no
// running copy to end silently beside.
TEST(InstanceLockTest, HolderThatNeverAnswersIsSaid) {
    testsupport::ProgramDir dir;
    RuntimeFolder runtime;
    ASSERT_FALSE(platform::InstanceFolder().isEmpty());
    SilentHolder holder("TestApp");
    ASSERT_TRUE(holder.held_);
    EXPECT_TRUE(platform::IsInstanceRunning("TestApp"));
    platform::SingleInstance instance("TestApp");
    instance.answerWaitMs = 300;
    QString why;
    EXPECT_FALSE(instance.acquire(&why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("无法建立防止重复运行的锁 %1：").arg(QDir::toNativeSeparators(dir.path()))))
        << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("没有在 0.3 秒内应答"))) << why.toStdString();
}

// Two starts on one program folder meet at one lock whatever their environment: the runtime
// folder removed under the running copy (its endpoint goes with it), another runtime folder, none
// at all, or the lock file itself removed. Each later start asks the running copy to show itself
// and ends; the running copy keeps its lock and is still reached by the updater.
TEST(InstanceLockTest, SecondStartOnTheSameProgramFolderEndsWhateverItsEnvironment) {
    testsupport::ProgramDir dir;
    QTemporaryDir markers, runtimeA, runtimeB, cache;
    ASSERT_TRUE(markers.isValid() && runtimeA.isValid() && runtimeB.isValid() && cache.isValid());
    testsupport::EnvVar runtime("XDG_RUNTIME_DIR", runtimeA.path());
    auto holder = StartProbeIn(markers.path(), 600000, runtimeA.path());
    ASSERT_TRUE(holder->waitForReadyRead(20000));
    ASSERT_EQ(holder->readLine(), "holding\n");
    const QString lock = platform::InstanceLockPath("ProbeApp");
    ASSERT_TRUE(QFileInfo::exists(lock));

    const struct {
        const char* what;
        std::function<void()> before;
        QString runtime;
        QString cache;
    } starts[] = {
        {"the runtime folder with the endpoint removed", [&] { ASSERT_TRUE(QDir(runtimeA.filePath("Sifmora")).removeRecursively()); },
         runtimeA.path(), QString()},
        {"another runtime folder", [] {}, runtimeB.path(), QString()},
        {"no runtime folder", [] {}, QString(), cache.path()},
        {"the lock file removed", [&] { ASSERT_TRUE(QFile::remove(lock)); }, runtimeB.path(), QString()},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.what);
        s.before();
        // The running copy takes back what was removed under it.
        ASSERT_TRUE(Eventually([&] { return QFileInfo(lock).isFile() && platform::IsInstanceRunning("ProbeApp"); }));
        auto second = StartProbeIn(markers.path(), 150, s.runtime, s.cache);
        ASSERT_TRUE(second->waitForFinished(60000));
        EXPECT_EQ(second->exitCode(), 3) << second->readAllStandardError().toStdString();
        ASSERT_TRUE(Eventually([&] { return holder->canReadLine() || holder->waitForReadyRead(50); }));
        EXPECT_EQ(holder->readLine(), "shown\n");
        EXPECT_EQ(holder->state(), QProcess::Running);
    }
    // The updater of another environment reaches the running copy (which has no close handler).
    {
        testsupport::EnvVar other("XDG_RUNTIME_DIR", runtimeB.path());
        EXPECT_TRUE(platform::IsInstanceRunning("ProbeApp"));
        EXPECT_FALSE(platform::SendCloseRequest("ProbeApp"));
    }
    // A copy of the program folder carries a lock file that names this copy's endpoint: nothing
    // there reaches this copy.
    {
        testsupport::ProgramDir copy;
        ASSERT_TRUE(QFile::copy(lock, platform::InstanceLockPath("ProbeApp")));
        EXPECT_FALSE(platform::IsInstanceRunning("ProbeApp"));
    }
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(20000));
    // Killed, it leaves no lock behind.
    platform::SingleInstance next("ProbeApp");
    next.answerWaitMs = 0;
    QString why;
    EXPECT_TRUE(next.acquire(&why)) << why.toStdString();
}

// A program folder that cannot be written holds its lock all the same (a lock is no file); only the
// file naming the endpoint cannot be made, and the note says so in Chinese.
TEST(InstanceLockTest, ReadOnlyProgramFolderStillHoldsItsLock) {
    RuntimeFolder runtime;
    testsupport::SmallDisk disk(256 * 1024);
    if (!disk.isMounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    testsupport::EnvVar program("SIFMORA_DIR", disk.path());
    for (bool namingThere : {true, false}) {
        SCOPED_TRACE(namingThere ? "a naming file there" : "no naming file");
        const QByteArray mountPoint = QFile::encodeName(disk.path());
        ASSERT_EQ(::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT, nullptr), 0);
        QFile::remove(platform::InstanceLockPath("TestApp"));
        if (namingThere) {
            QFile f(platform::InstanceLockPath("TestApp"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        platform::SingleInstance first("TestApp");
        QString why;
        ASSERT_TRUE(first.acquire(&why)) << why.toStdString();
        EXPECT_TRUE(first.note().startsWith(QStringLiteral("程序文件夹 %1 不能写入（").arg(QDir::toNativeSeparators(disk.path()))))
            << first.note().toStdString();
        EXPECT_TRUE(platform::IsInstanceRunning("TestApp"));
        platform::SingleInstance second("TestApp");
        EXPECT_FALSE(second.acquire(&why));
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    }
    ::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT, nullptr);
}

// The program folder's lock is the folder's, shared by whoever runs the program there: a naming
// file another user made is replaced by name all the same.
TEST(InstanceLockTest, NamingFileOfAnotherUserInTheProgramFolderIsReplaced) {
    testsupport::ProgramDir dir;
    RuntimeFolder runtime;
    const QString lock = platform::InstanceLockPath("TestApp");
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    if (::getuid() != 0 || ::chown(QFile::encodeName(lock).constData(), 65534, 65534) != 0) GTEST_SKIP();
    platform::SingleInstance instance("TestApp");
    QString why;
    EXPECT_TRUE(instance.acquire(&why)) << why.toStdString();
}
