// Downloads at the loopback's speed: a draw file into memory and a new main program to a file,
// from a plain HTTP server on 127.0.0.1 started here. What the reply may hold unread bounds
// what the network thread reads ahead; these show what that costs a transfer.
#include "benchapp.h"
#include "platform/download.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Answers every request with `size` bytes and a Content-Length, one connection at a time; a
// request for /moved with a redirection to /file whose own body is 1 MB.
class BodyServer {
public:
    explicit BodyServer(qint64 size) : body_(int(size), 'd') {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~BodyServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    QString url(const char* path = "/file") const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QLatin1String(path)); }
    bool ok() const { return port_ != 0; }

private:
    void serve() {
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                                "\r\nConnection: close\r\n\r\n";
        while (!stop_) {
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            QByteArray request;
            char buffer[4096];
            for (ssize_t n; !request.contains("\r\n\r\n") && (n = ::recv(client, buffer, sizeof buffer, 0)) > 0;)
                request.append(buffer, int(n));
            const QByteArray answer = request.startsWith("GET /moved ") ? moved_ : head + body_;
            for (qint64 sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(client, answer.constData() + sent, size_t(answer.size() - sent), MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += n;
            }
            ::close(client);
        }
    }
    QByteArray body_;
    const QByteArray moved_ = "HTTP/1.1 302 Found\r\nLocation: /file\r\nContent-Length: 1048576\r\nConnection: close\r\n\r\n"
                              + QByteArray(1024 * 1024, 'm');
    int fd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_FetchDrawFile(benchmark::State& state) {
    Application();
    BodyServer server(platform::kDrawFileLimit);
    if (!server.ok()) return state.SkipWithError("no server on 127.0.0.1");
    for (auto _ : state) {
        QByteArray body;
        if (!platform::FetchUrl(server.url(), &body, 60000, {}, platform::kDrawFileLimit).ok)
            return state.SkipWithError("the fetch failed");
        benchmark::DoNotOptimize(body.size());
    }
    state.SetBytesProcessed(state.iterations() * platform::kDrawFileLimit);
}
BENCHMARK(BM_FetchDrawFile)->Unit(benchmark::kMillisecond);

void BM_DownloadProgramToFile(benchmark::State& state) {
    Application();
    constexpr qint64 kSize = 64 * 1024 * 1024;
    BodyServer server(kSize);
    QTemporaryDir dir;
    if (!server.ok() || !dir.isValid()) return state.SkipWithError("no server on 127.0.0.1 or no folder");
    for (auto _ : state) {
        if (!platform::DownloadToFile(server.url(), dir.filePath("Sifmora.new"), 120000, {}, platform::kProgramLimit).ok)
            return state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_DownloadProgramToFile)->Unit(benchmark::kMillisecond);

// The updater's largest program, as its window fetches it.
void BM_DownloadLargestProgram(benchmark::State& state) {
    Application();
    BodyServer server(platform::kProgramLimit);
    QTemporaryDir dir;
    if (!server.ok() || !dir.isValid()) return state.SkipWithError("no server on 127.0.0.1 or no folder");
    for (auto _ : state) {
        platform::Downloader downloader;
        if (!downloader.download(server.url(), dir.filePath("Sifmora.new"), 600000, {}, platform::kProgramLimit).ok)
            return state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(state.iterations() * platform::kProgramLimit);
}
BENCHMARK(BM_DownloadLargestProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

// A draw file behind a redirection whose own answer carries 1 MB.
void BM_FetchThroughLargeRedirect(benchmark::State& state) {
    Application();
    BodyServer server(platform::kDrawFileLimit);
    if (!server.ok()) return state.SkipWithError("no server on 127.0.0.1");
    for (auto _ : state) {
        QByteArray body;
        if (!platform::FetchUrl(server.url("/moved"), &body, 60000, {}, platform::kDrawFileLimit).ok)
            return state.SkipWithError("the fetch failed");
        benchmark::DoNotOptimize(body.size());
    }
}
BENCHMARK(BM_FetchThroughLargeRedirect)->Unit(benchmark::kMillisecond);

}  // namespace
