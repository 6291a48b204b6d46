// Where a running copy listens: the endpoint's folder must be the user's own and usable, a socket
// left by a crashed copy is taken over, a path too long or a disk out of entries is said, and an
// endpoint that is not the user's own is said and never talked to.
#include "platform/closerequest.h"
#include "platform/instanceendpoint.h"
#include "platform/instancelock.h"

#include "instanceprobes.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace instanceprobes;
using testsupport::SilentHolder;

TEST(InstanceEndpointTest, EndpointLeftByCrashedCopyIsTakenOver) {
    testsupport::ProgramDir dir;
    ASSERT_FALSE(platform::InstanceFolder().isEmpty());
    // A crashed copy leaves its socket file behind with nobody listening.
    const QString path = platform::InstanceEndpointName("TestApp");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    ASSERT_LT(size_t(p.size()), sizeof(addr.sun_path));
    memcpy(addr.sun_path, p.constData(), p.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(platform::IsInstanceRunning("TestApp"));
    platform::SingleInstance instance("TestApp");
    EXPECT_TRUE(instance.acquire());
    EXPECT_TRUE(platform::IsInstanceRunning("TestApp"));
}

// Only a running copy that answers ends a start silently; an endpoint folder that cannot be used is
// said, with where and why, at once.
TEST(InstanceEndpointTest, EndpointFolderThatCannotBeUsedIsSaidWithWhereAndWhy) {
    testsupport::ProgramDir dir;
    struct Case {
        const char* what;
        std::function<void(const RuntimeFolder&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a file at the folder", [](const RuntimeFolder& r) {
             ASSERT_TRUE(QDir().rmdir(r.folder()));
             QFile f(r.folder());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }, "这不是文件夹"},
        {"a folder others can write", [](const RuntimeFolder& r) {
             ASSERT_EQ(::chmod(QFile::encodeName(r.folder()).constData(), 0777), 0);
         }, "其他用户可以写入"},
        {"another user's folder", [](const RuntimeFolder& r) {
             if (::getuid() != 0 || ::chown(QFile::encodeName(r.folder()).constData(), 65534, 65534) != 0) GTEST_SKIP();
         }, "另一个用户"},
        {"a link at the folder", [](const RuntimeFolder& r) {
             ASSERT_TRUE(QDir().rmdir(r.folder()));
             ASSERT_TRUE(QDir().mkdir(r.base.filePath("real")));
             ASSERT_TRUE(QFile::link(r.base.filePath("real"), r.folder()));
         }, "符号链接"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuntimeFolder runtime;
        ASSERT_EQ(platform::InstanceFolder(), runtime.folder());
        testsupport::ProgramDir program;  // a lock of its own
        c.make(runtime);
        if (::testing::Test::IsSkipped()) continue;
        platform::SingleInstance instance("TestApp");
        instance.answerWaitMs = 300;
        QString why;
        EXPECT_FALSE(instance.acquire(&why));
        EXPECT_TRUE(why.startsWith(QStringLiteral("无法建立防止重复运行的锁 %1：").arg(QDir::toNativeSeparators(runtime.folder()))))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
        EXPECT_FALSE(instance.isHeld());
    }
}

TEST(InstanceEndpointTest, TooLongAPathOrAFullDiskIsSaid) {
    testsupport::ProgramDir dir;
    {
        QTemporaryDir base;
        const QString deep = base.filePath(QString(100, QLatin1Char('d')));
        ASSERT_TRUE(QDir().mkpath(deep));
        testsupport::EnvVar runtime("XDG_RUNTIME_DIR", deep);
        platform::SingleInstance instance("TestApp");
        QString why;
        EXPECT_FALSE(instance.acquire(&why));
        EXPECT_TRUE(why.contains(QStringLiteral("路径太长"))) << why.toStdString();
    }
    // The endpoint and the file naming it take a file entry each and no room: a disk full of data
    // keeps neither from being made, and a disk out of entries is said.
    testsupport::SmallDisk disk(64 * 1024, 8);
    if (!disk.isMounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    testsupport::EnvVar runtime("XDG_RUNTIME_DIR", disk.path());
    const QString program = QDir(disk.path()).filePath("program");
    ASSERT_TRUE(QDir().mkdir(program));
    testsupport::EnvVar programDir("SIFMORA_DIR", program);
    const QString folder = QDir(disk.path()).filePath("Sifmora");
    ASSERT_EQ(platform::InstanceFolder(), folder);
    disk.fill(0);
    {
        platform::SingleInstance instance("TestApp");
        QString why;
        EXPECT_TRUE(instance.acquire(&why)) << why.toStdString();
    }
    disk.fillEntries();
    platform::SingleInstance instance("TestApp");
    QString why;
    EXPECT_FALSE(instance.acquire(&why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("无法建立防止重复运行的锁 %1")
                                   .arg(QDir::toNativeSeparators(platform::InstanceEndpointName("TestApp")))))
        << why.toStdString();
    disk.removeEntries();
}

namespace {

// An endpoint that answers "1" to whatever it is sent, served by a process of its own: the
// socket file chowned to chownTo and the process running as user runAs once it is bound (-1:
// as they are).
class AnsweringServer {
public:
    AnsweringServer(const QString& path, int chownTo, int runAs)
        : child_([this, name = QFile::encodeName(path), chownTo, runAs] { return bind(name, chownTo, runAs); },
                 [this] { serve(); }),
          serving_(child_.ready_) {}

private:
    bool bind(const QByteArray& name, int chownTo, int runAs) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::unlink(name.constData());
        bool ok = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (ok && chownTo >= 0) ok = ::chown(name.constData(), uid_t(chownTo), gid_t(chownTo)) == 0;
        if (ok && runAs >= 0) ok = ::setgid(gid_t(runAs)) == 0 && ::setuid(uid_t(runAs)) == 0;
        return ok && ::listen(fd_, 8) == 0;
    }
    void serve() {
        for (;;) {
            const int client = ::accept(fd_, nullptr, nullptr);
            char buffer[64];
            if (client < 0) continue;
            if (::read(client, buffer, sizeof buffer) > 0) (void)!::write(client, "1\n", 2);
            ::close(client);
        }
    }
    int fd_ = -1;
    testsupport::ChildProcess child_;

public:
    const bool serving_;
};

}  // namespace

// A copy holds the folder, and what answers is not the user's own: a socket whose process is
// another user's, a socket file of another user, a socket in a folder others can write (named in
// the naming file). The start says so in Chinese instead of ending silently, and a close request
// (the updater's) is not sent there.
TEST(InstanceEndpointTest, EndpointNotTheUsersOwnIsSaidNotTalkedTo) {
    const bool root = ::getuid() == 0;
    const struct {
        const char* what;
        bool needsRoot;
        const char* reason;
    } cases[] = {
        {"a socket whose process is another user's", true, "应答的程序属于另一个用户"},
        {"a socket file of another user", true, "属于另一个用户"},
        {"a naming file leading to a folder others can write", false, "其他用户可以写入文件夹"},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;  // only root can be another user here
        testsupport::ProgramDir dir;
        RuntimeFolder runtime;
        ASSERT_EQ(platform::InstanceFolder(), runtime.folder());
        SilentHolder holder("TestApp");
        ASSERT_TRUE(holder.held_);
        QTemporaryDir open;
        ASSERT_TRUE(open.isValid());
        std::unique_ptr<AnsweringServer> server;
        if (i == 0) server = std::make_unique<AnsweringServer>(platform::InstanceEndpointName("TestApp"), -1, 65534);
        if (i == 1) server = std::make_unique<AnsweringServer>(platform::InstanceEndpointName("TestApp"), 65534, -1);
        if (i == 2) {
            ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
            const QString socket = open.filePath(QStringLiteral("s"));
            server = std::make_unique<AnsweringServer>(socket, -1, -1);
            struct stat folder {};
            ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
            dir.write(QStringLiteral(".TestApp.lock"), QFile::encodeName(socket) + '\n' + QByteArray::number(quint64(folder.st_dev)) +
                                                           ':' + QByteArray::number(quint64(folder.st_ino)) + '\n');
        }
        ASSERT_TRUE(server->serving_);
        platform::SingleInstance instance("TestApp");
        instance.answerWaitMs = 300;
        QString why;
        EXPECT_FALSE(instance.acquire(&why));
        EXPECT_TRUE(why.startsWith(QStringLiteral("无法建立防止重复运行的锁 %1：这个程序文件夹里已有一份程序在运行，但它没有")
                                       .arg(QDir::toNativeSeparators(dir.path()))))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
        EXPECT_FALSE(platform::SendCloseRequest("TestApp", 500, &why));
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
    }
}
