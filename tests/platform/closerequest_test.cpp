// The close request between processes: the holder's handler answers it, a holder without one
// refuses it, and idle clients never shut it out (here the held endpoint runs on a second thread,
// since the sender blocks).
#include "platform/closerequest.h"
#include "platform/instanceendpoint.h"
#include "platform/instancelock.h"

#include "instanceprobes.h"
#include "testsupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace instanceprobes;
using testsupport::SilentHolder;

namespace {

// Holds the endpoint of "TestApp" on its own thread, answering close requests with `agree`.
class RunningCopy {
public:
    explicit RunningCopy(bool agree) {
        thread_.start();
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(&context_, [this, agree] {
            instance_ = new platform::SingleInstance(QStringLiteral("TestApp"));
            instance_->onCloseRequest = [this, agree] {
                ++requests;
                return agree;
            };
            acquired = instance_->acquire();
        }, Qt::BlockingQueuedConnection);
    }
    ~RunningCopy() {
        QMetaObject::invokeMethod(&context_, [this] { delete instance_; }, Qt::BlockingQueuedConnection);
        context_.moveToThread(nullptr);
        thread_.quit();
        thread_.wait();
    }
    bool acquired = false;
    std::atomic<int> requests{0};

private:
    QThread thread_;
    QObject context_;
    platform::SingleInstance* instance_ = nullptr;
};

}  // namespace

TEST(CloseRequestTest, CloseRequestGetsTheHandlersAnswer) {
    testsupport::ProgramDir dir;
    EXPECT_FALSE(platform::SendCloseRequest("TestApp", 500));  // nobody running
    for (bool agree : {true, false}) {
        RunningCopy copy(agree);
        ASSERT_TRUE(copy.acquired);
        EXPECT_TRUE(platform::IsInstanceRunning("TestApp"));
        EXPECT_EQ(platform::SendCloseRequest("TestApp"), agree);
        EXPECT_EQ(platform::SendCloseRequest("TestApp"), agree);
        EXPECT_EQ(copy.requests, 2);
    }
}

TEST(CloseRequestTest, WithoutHandlerTheRequestIsRefused) {
    testsupport::ProgramDir dir;
    QThread thread;
    thread.start();
    QObject context;
    context.moveToThread(&thread);
    platform::SingleInstance* instance = nullptr;
    QMetaObject::invokeMethod(&context, [&] {
        instance = new platform::SingleInstance("TestApp");
        instance->acquire();
    }, Qt::BlockingQueuedConnection);
    EXPECT_FALSE(platform::SendCloseRequest("TestApp"));
    EXPECT_TRUE(platform::IsInstanceRunning("TestApp"));
    QMetaObject::invokeMethod(&context, [&] { delete instance; }, Qt::BlockingQueuedConnection);
    context.moveToThread(nullptr);
    thread.quit();
    thread.wait();
}

#ifdef Q_OS_UNIX

namespace {

// A program of the user that keeps `count` connections to an endpoint open without a word,
// connecting again at once whenever the endpoint drops one.
class IdleFlood {
public:
    IdleFlood(const QString& endpoint, int count) : name_(QFile::encodeName(endpoint)) {
        for (int i = 0; i < count; ++i) fds_.push_back(connectOne());
        thread_ = std::thread([this] { run(); });
    }
    ~IdleFlood() {
        stop_ = true;
        thread_.join();
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    // Connections the endpoint dropped and that were made again.
    int redone() const { return redone_; }

private:
    int connectOne() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name_.constData(), size_t(name_.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void run() {
        while (!stop_) {
            std::vector<pollfd> fds;
            for (int fd : fds_) fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), nfds_t(fds.size()), 10) <= 0) continue;
            for (size_t i = 0; i < fds.size(); ++i) {
                char byte;
                if (fds[i].revents == 0 || ::recv(fds[i].fd, &byte, 1, MSG_DONTWAIT) != 0) continue;
                ::close(fds_[i]);
                fds_[i] = connectOne();
                ++redone_;
            }
        }
    }
    QByteArray name_;
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::atomic<int> redone_{0};
    std::thread thread_;
};

}  // namespace

// More idle connections than the endpoint keeps, made again as soon as they are dropped: the
// updater's close request is still answered, each time.
TEST(CloseRequestTest, IdleClientsNeverShutOutACloseRequest) {
    testsupport::ProgramDir dir;
    RunningCopy copy(true);
    ASSERT_TRUE(copy.acquired);
    IdleFlood flood(platform::InstanceEndpointName("TestApp"), 40);
    // The endpoint is full and drops connections: the flood has met its limit.
    ASSERT_TRUE(Eventually([&] { return flood.redone() >= 8; }));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(platform::SendCloseRequest("TestApp", 2000)) << i;
        EXPECT_EQ(copy.requests, i);
    }
}

#endif
