#include "platform/download.h"

#include "common/atomicfile.h"
#include "common/localfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// A request for the server's current copy (no cache read or write); redirections are left to
// FollowRedirects.
QNetworkRequest FreshRequest(const QUrl& url, int timeoutMs) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (timeoutMs > 0) request.setTransferTimeout(timeoutMs);
    // What arrives inflated is counted against the caller's limit (FollowRedirects), so the
    // answer fails as too large rather than as an unreadable one.
    request.setDecompressedSafetyCheckThreshold(-1);
    return request;
}

QNetworkRequest MakeRequest(const QUrl& url) {
    // The whole transfer has a deadline of its own, so no idle limit here.
    QNetworkRequest request = FreshRequest(url, 0);
    // Ask proxies for the current copy too.
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Plain bytes, so that Content-Length can be compared with what arrived.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

// Hosts that did not answer in time during the current start road.
struct SlowHosts {
    QMutex mutex;
    bool active = false;
    QSet<QString> hosts;
};

SlowHosts& Slow() {
    static SlowHosts s;
    return s;
}

QString HostKey(const QUrl& url) {
    const int port = url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    return url.host().toLower() + QLatin1Char(':') + QString::number(port);
}

bool IsSlowHost(const QUrl& url) {
    SlowHosts& s = Slow();
    QMutexLocker lock(&s.mutex);
    return s.active && s.hosts.contains(HostKey(url));
}

void MarkSlowHost(const QUrl& url) {
    SlowHosts& s = Slow();
    QMutexLocker lock(&s.mutex);
    if (s.active) s.hosts.insert(HostKey(url));
}

QString NetworkErrorText(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("服务器拒绝连接");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("服务器中断了连接");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("找不到服务器");
    case QNetworkReply::TimeoutError: return QStringLiteral("连接超时");
    case QNetworkReply::OperationCanceledError: return QStringLiteral("连接已取消");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("安全连接失败");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("服务器的转向太多或绕成了圈");
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("服务器转向了不允许的地址");
    case QNetworkReply::ProtocolUnknownError: return QStringLiteral("不支持的网址类型");
    default: break;
    }
    // Qt's own numbers read like HTTP statuses to a player: only their kind is said.
    if (e >= QNetworkReply::ProxyConnectionRefusedError && e < QNetworkReply::ContentAccessDenied)
        return QStringLiteral("代理服务器出错");
    if (e >= QNetworkReply::ProtocolUnknownError && e < QNetworkReply::InternalServerError)
        return QStringLiteral("服务器的回答无法理解");
    if (e >= QNetworkReply::ContentAccessDenied) return QStringLiteral("服务器拒绝了请求");
    return QStringLiteral("网络连接出错");
}

QString LimitText(qint64 maxBytes) {
    return QStringLiteral("数据超过了 %1 KB 的上限").arg(maxBytes / 1024);
}

// The local file an address names: file:// URLs and plain absolute paths; empty otherwise.
QString LocalPathOf(const QString& address) {
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(address);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    if (!address.contains(QLatin1String("://")) && QDir::isAbsolutePath(address)) return QDir::cleanPath(address);
    return {};
}

// Receives the body piece by piece; false when it cannot keep it (the writer knows why).
using Sink = std::function<bool(const QByteArray&)>;

// A local file read like a download: the same limit, deadline, progress and abort; a missing or
// unreadable file (or no regular file at all) fails like an unreachable server.
DownloadResult ReadLocal(const QString& path, int timeoutMs, const ProgressFn& progress, qint64 maxBytes,
                         const Sink& sink, const bool* abortRequested) {
    DownloadResult result;
    QFile file(path);
    // Without a limit of its own, a local file is held to the largest thing fetched.
    const qint64 limit = maxBytes > 0 ? maxBytes : kProgramLimit;
    // The size is checked below, so that a file past the limit fails as too large.
    if (!common::OpenRegularFile(&file, std::numeric_limits<qint64>::max() - 1, &result.error)) return result;
    const qint64 total = file.size();
    if (total > limit) {
        result.error = LimitText(limit);
        result.tooLarge = true;
        return result;
    }
    const QDeadlineTimer deadline = timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    qint64 received = 0;
    for (;;) {
        const QByteArray piece = file.read(256 * 1024);
        if (piece.isEmpty() || file.error() != QFileDevice::NoError) break;
        received += piece.size();
        if (received > limit) {  // the file grew while it was read, or tells no size (/proc)
            result.error = LimitText(limit);
            result.tooLarge = true;
            return result;
        }
        if (!sink(piece)) {
            result.error = QStringLiteral("写入失败");
            result.writeFailed = true;
            return result;
        }
        if (progress && !progress(received, total)) {
            result.error = QStringLiteral("下载已取消");
            return result;
        }
        QCoreApplication::processEvents();  // windows stay drawn; an abort can come in
        if (*abortRequested) {
            result.error = QStringLiteral("下载已取消");
            return result;
        }
        if (deadline.hasExpired()) {
            result.error = QStringLiteral("没有在 %1 秒内读完").arg(timeoutMs / 1000.0);
            return result;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("无法读取 %1").arg(QDir::toNativeSeparators(path));
        return result;
    }
    result.ok = true;
    return result;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool IsHttpScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// One GET through its redirections (see FollowRedirects). Each hop is a reply of Qt's with
// redirections left to us; the bytes of the last one are taken as they come into body_, so the
// network thread reads on only as the program does.
class FollowingReply : public QNetworkReply {
public:
    FollowingReply(QNetworkAccessManager* manager, const QNetworkRequest& request, qint64 maxBytes, int timeoutMs,
                   RedirectScope scope)
        : QNetworkReply(manager), manager_(manager), request_(request), maxBytes_(maxBytes), scope_(scope) {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        request_.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        visited_.insert(request.url().adjusted(QUrl::RemoveFragment));
        if (timeoutMs > 0) {
            auto* deadline = new QTimer(this);
            deadline->setSingleShot(true);
            connect(deadline, &QTimer::timeout, this, [this] {
                fail(QNetworkReply::TimeoutError, QStringLiteral("连接超时"));
            });
            deadline->start(timeoutMs);
        }
        startHop(request.url());
    }
    ~FollowingReply() override { dropHop(); }

    void abort() override { fail(QNetworkReply::OperationCanceledError, QStringLiteral("连接已取消")); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return body_.size() + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (body_.isEmpty()) return isFinished() ? -1 : 0;
        const qint64 n = std::min<qint64>(maxSize, body_.size());
        std::memcpy(data, body_.constData(), size_t(n));
        body_.remove(0, n);
        return n;
    }

private:
    void startHop(const QUrl& url) {
        QNetworkRequest request = request_;
        request.setUrl(url);
        hop_ = manager_->get(request);
        hop_->setReadBufferSize(kReplyReadBuffer);
        setUrl(url);
        connect(hop_, &QNetworkReply::metaDataChanged, this, &FollowingReply::hopHeaders);
        connect(hop_, &QNetworkReply::readyRead, this, &FollowingReply::take);
        connect(hop_, &QNetworkReply::finished, this, &FollowingReply::hopFinished);
    }

    void dropHop() {
        if (!hop_) return;
        QNetworkReply* hop = hop_;
        hop_ = nullptr;
        hop->disconnect(this);
        hop->abort();
        hop->deleteLater();
    }

    // A redirection goes on at once, its body unread; any other answer is this reply's.
    void hopHeaders() {
        const int status = hop_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = hop_->rawHeader("Location");
        if (IsRedirect(status) && !location.isEmpty()) {
            follow(hop_->url().resolved(QUrl::fromEncoded(location.trimmed())));
            return;
        }
        for (const auto& [name, value] : hop_->rawHeaderPairs()) setRawHeader(name, value);
        for (auto attribute : {QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute})
            setAttribute(attribute, hop_->attribute(attribute));
        const QVariant declared = hop_->header(QNetworkRequest::ContentLengthHeader);
        if (maxBytes_ > 0 && declared.isValid() && declared.toLongLong() > maxBytes_) {
            tooLarge();
            return;
        }
        // Only the last hop's progress is the body's.
        connect(hop_, &QNetworkReply::downloadProgress, this, &QNetworkReply::downloadProgress, Qt::UniqueConnection);
        emit metaDataChanged();
    }

    void follow(const QUrl& target) {
        const QUrl from = hop_->url();
        const QUrl first = request_.url();
        dropHop();
        if (++hops_ > kMaxRedirects || visited_.contains(target.adjusted(QUrl::RemoveFragment))) {
            fail(QNetworkReply::TooManyRedirectsError, QStringLiteral("服务器的转向太多或绕成了圈"));
            return;
        }
        const bool downgrade = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                               && target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        const bool otherOrigin = scope_ == RedirectScope::SameHost
                                 && (target.scheme().compare(first.scheme(), Qt::CaseInsensitive) != 0
                                     || target.host().compare(first.host(), Qt::CaseInsensitive) != 0
                                     || target.port() != first.port());
        if (!target.isValid() || !IsHttpScheme(target) || target.host().isEmpty() || downgrade || otherOrigin) {
            fail(QNetworkReply::InsecureRedirectError, QStringLiteral("服务器转向了不允许的地址"));
            return;
        }
        visited_.insert(target.adjusted(QUrl::RemoveFragment));
        startHop(target);
    }

    void take() {
        const QByteArray piece = hop_->readAll();
        if (piece.isEmpty()) return;
        received_ += piece.size();
        // Counted as received, after any decompression: a small compressed answer may not
        // grow past the limit in memory.
        if (maxBytes_ > 0 && received_ > maxBytes_) {
            tooLarge();
            return;
        }
        body_ += piece;
        emit readyRead();
    }

    void hopFinished() {
        take();
        if (!hop_) return;  // taking it went past the limit
        QNetworkReply* hop = hop_;
        hop_ = nullptr;
        hop->disconnect(this);
        hop->deleteLater();
        if (hop->error() != QNetworkReply::NoError) {
            setError(hop->error(), hop->errorString());
            emit errorOccurred(hop->error());
        }
        setFinished(true);
        emit finished();
    }

    void tooLarge() {
        setProperty(kTooLargeProperty, true);
        fail(QNetworkReply::UnknownContentError, LimitText(maxBytes_));
    }

    void fail(QNetworkReply::NetworkError code, const QString& why) {
        if (isFinished()) return;
        dropHop();
        body_.clear();
        setError(code, why);
        setFinished(true);
        emit errorOccurred(code);
        emit finished();
    }

    QNetworkAccessManager* manager_;
    QNetworkRequest request_;
    qint64 maxBytes_;
    RedirectScope scope_;
    // Owned by the manager, which may delete it first when it goes.
    QPointer<QNetworkReply> hop_;
    QSet<QUrl> visited_;
    int hops_ = 0;
    qint64 received_ = 0;
    QByteArray body_;

public:
    static constexpr char kTooLargeProperty[] = "tooLarge";
};

}  // namespace

QNetworkReply* FollowRedirects(QNetworkAccessManager* manager, const QNetworkRequest& request, qint64 maxBytes,
                               int timeoutMs, RedirectScope scope) {
    return new FollowingReply(manager, request, maxBytes, timeoutMs, scope);
}

QNetworkReply* GetPage(QNetworkAccessManager* manager, const QUrl& url, qint64 maxBytes, int timeoutMs,
                       RedirectScope scope) {
    return FollowRedirects(manager, FreshRequest(url, timeoutMs), maxBytes, timeoutMs, scope);
}

QString ReplyFailure(QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299)) return QStringLiteral("服务器回答 HTTP %1").arg(status);
    if (reply->error() == QNetworkReply::NoError) return {};
    if (reply->property(FollowingReply::kTooLargeProperty).toBool()) return reply->errorString();
    return NetworkErrorText(reply->error());
}

SlowHostScope::SlowHostScope() {
    SlowHosts& s = Slow();
    QMutexLocker lock(&s.mutex);
    s.active = true;
    s.hosts.clear();
}

SlowHostScope::~SlowHostScope() {
    SlowHosts& s = Slow();
    QMutexLocker lock(&s.mutex);
    s.active = false;
    s.hosts.clear();
}

Downloader::Downloader(QObject* parent) : QObject(parent) {}

Downloader::~Downloader() { abort(); }

void Downloader::abort() {
    if (!running_) return;
    abortRequested_ = true;
    if (reply_) reply_->abort();
}

// One transfer.
static DownloadResult Transfer(const QString& address, int timeoutMs, const ProgressFn& progress, qint64 maxBytes,
                               const Sink& sink, QNetworkReply** current, const bool* abortRequested) {
    const QString localPath = LocalPathOf(address);
    if (!localPath.isEmpty()) return ReadLocal(localPath, timeoutMs, progress, maxBytes, sink, abortRequested);

    DownloadResult result;
    const QUrl url(address);
    const bool isHttp = url.scheme().startsWith(QLatin1String("http"), Qt::CaseInsensitive);
    if (!url.isValid() || url.scheme().isEmpty() || (isHttp && url.host().isEmpty())) {
        result.error = QStringLiteral("网址无效：%1").arg(address);
        return result;
    }
    if (isHttp && IsSlowHost(url)) {
        result.error = QStringLiteral("服务器 %1 此前没有及时回答").arg(url.host());
        return result;
    }
    QNetworkAccessManager manager;
    // Read as it comes below: the socket is read no faster than the body is taken. The limit and
    // the deadline are kept here, over the whole chain.
    QNetworkReply* reply = FollowRedirects(&manager, MakeRequest(url), 0, 0);
    *current = reply;
    QEventLoop loop;
    bool timedOut = false, sinkFailed = false, progressAborted = false, tooLarge = false;
    qint64 received = 0;
    const QDeadlineTimer deadline = timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] { timedOut = true; reply->abort(); });
    auto take = [&](const QByteArray& piece) {
        if (sinkFailed || tooLarge || piece.isEmpty()) return;
        received += piece.size();
        if (maxBytes > 0 && received > maxBytes) {
            tooLarge = true;
            return;
        }
        if (!sink(piece)) sinkFailed = true;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        take(reply->readAll());
        // A server that streams fast can keep the loop busy: the deadline is checked here too.
        if (!timedOut && deadline.hasExpired()) timedOut = true;
        if (sinkFailed || tooLarge || timedOut) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (maxBytes > 0 && declared.isValid() && declared.toLongLong() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 got, qint64 total) {
        // Without a Content-Length the total stays unknown, also in the last report.
        if (!reply->header(QNetworkRequest::ContentLengthHeader).isValid()) total = -1;
        if (progress && !tooLarge && !sinkFailed && !timedOut && !progress(got, total)) {
            progressAborted = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (timeoutMs > 0) timer.start(timeoutMs);
    if (!reply->isFinished() && !*abortRequested) loop.exec();
    timer.stop();
    if (!reply->isFinished()) reply->abort();  // the loop was ended from outside (application quitting)
    const bool finishedNormally = reply->isFinished();
    if (finishedNormally && reply->bytesAvailable() > 0) take(reply->readAll());
    *current = nullptr;

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool encoded = !reply->rawHeader("Content-Encoding").isEmpty()
                         && reply->rawHeader("Content-Encoding").toLower() != "identity";
    if (*abortRequested || progressAborted) result.error = QStringLiteral("下载已取消");
    else if (sinkFailed) {
        result.error = QStringLiteral("写入失败");
        result.writeFailed = true;
    } else if (tooLarge) {
        result.error = LimitText(maxBytes);
        result.tooLarge = true;
    }
    else if (timedOut) {
        result.error = QStringLiteral("服务器没有在 %1 秒内传完数据").arg(timeoutMs / 1000.0);
        if (isHttp) MarkSlowHost(url);
    } else if (const QString failure = ReplyFailure(reply); !failure.isEmpty()) result.error = failure;
    else if (isHttp && result.httpStatus == 0) result.error = NetworkErrorText(QNetworkReply::UnknownNetworkError);
    else if (declared.isValid() && !encoded && declared.toLongLong() != received)
        result.error = QStringLiteral("数据不完整：收到 %1 字节，应为 %2 字节").arg(received).arg(declared.toLongLong());
    else result.ok = true;
    reply->deleteLater();
    return result;
}

DownloadResult Downloader::fetch(const QString& url, QByteArray* body, int timeoutMs, const ProgressFn& progress,
                                 qint64 maxBytes) {
    if (running_) return {false, 0, QStringLiteral("另一个下载正在进行")};
    running_ = true;
    abortRequested_ = false;
    QByteArray data;
    DownloadResult r = Transfer(url, timeoutMs, progress, maxBytes, [&](const QByteArray& piece) {
        data += piece;
        return true;
    }, &reply_, &abortRequested_);
    running_ = false;
    if (r.ok && body) *body = data;
    return r;
}

DownloadResult Downloader::download(const QString& url, const QString& path, int timeoutMs,
                                    const ProgressFn& progress, qint64 maxBytes) {
    if (running_) return {false, 0, QStringLiteral("另一个下载正在进行")};
    common::AtomicFile file(path);
    QString why;
    if (!file.open(&why)) {
        DownloadResult r{false, 0, why, true, file.diskFull()};
        return r;
    }
    running_ = true;
    abortRequested_ = false;
    DownloadResult r = Transfer(url, timeoutMs, progress, maxBytes, [&](const QByteArray& piece) {
        return file.write(piece, &why);
    }, &reply_, &abortRequested_);
    running_ = false;
    if (r.ok && !file.commit(&why)) r.ok = false;
    if (!r.ok) {
        if (file.lastErrno() != 0) {
            // The body could not be stored: the disk is the fault, not the server.
            r.error = why;
            r.writeFailed = true;
            r.diskFull = file.diskFull();
        }
        file.cancel();
    }
    return r;
}

DownloadResult FetchUrl(const QString& url, QByteArray* body, int timeoutMs, const ProgressFn& progress,
                        qint64 maxBytes) {
    Downloader d;
    return d.fetch(url, body, timeoutMs, progress, maxBytes);
}

DownloadResult DownloadToFile(const QString& url, const QString& path, int timeoutMs, const ProgressFn& progress,
                              qint64 maxBytes) {
    Downloader d;
    return d.download(url, path, timeoutMs, progress, maxBytes);
}

}  // namespace platform
