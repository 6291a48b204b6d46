#include "platform/ui/webview.h"

#include "common/localfile.h"
#include "common/textcodec.h"
#include "platform/download.h"
#include "platform/ui/pageresources.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

namespace ui {
namespace {
// How long the view's width stays still before its pictures follow it.
constexpr int kRescaleDelayMs = 150;
}  // namespace

WebView::WebView(QWidget* parent) : QTextBrowser(parent) {
    manager_ = new QNetworkAccessManager(this);
    setOpenLinks(false);
    setReadOnly(true);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        Navigate(pageBase_.resolved(url).toString());
    });
    // Pictures follow the width once the resizing pauses, not at every step of a drag.
    rescaling_.setSingleShot(true);
    rescaling_.setInterval(kRescaleDelayMs);
    connect(&rescaling_, &QTimer::timeout, this, &WebView::rescalePictures);
}

WebView::~WebView() {
    if (reply_) reply_->abort();
    dropResources();
}

void WebView::stopLoading() {
    loadingLocal_ = false;
    dropResources();
    if (reply_) {
        QNetworkReply* old = reply_;
        reply_ = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
}

void WebView::Navigate(const QString& address) {
    stopLoading();
    location_ = address;
    pageBase_ = QUrl(address);
    if (address == QLatin1String("about:blank")) {
        html_.clear();
        clear();
        QTimer::singleShot(0, this, [this, address] {
            if (location_ == address) emit documentComplete(address);
        });
        return;
    }
    const QUrl url(address);
    emit downloadBegin();
    // Web pages, and the pages of the home folder that ships with the program (file://).
    const bool isHttp = url.scheme().startsWith(QLatin1String("http"));
    const bool isFile = url.isLocalFile();
    if (!url.isValid() || (isHttp && url.host().isEmpty()) || (!isHttp && !isFile)) {
        QTimer::singleShot(0, this, [this, address] {
            if (location_ != address) return;
            emit downloadComplete();
            emit navigateError(address, 0);
            showErrorPage(address);
        });
        return;
    }
    if (isFile) {
        // Read here rather than by the network layer, whose open() would wait for ever on a FIFO
        // put in the page's place.
        loadingLocal_ = true;
        QTimer::singleShot(0, this, [this, address, path = url.toLocalFile()] {
            if (location_ != address || !loadingLocal_) return;
            loadingLocal_ = false;
            QByteArray body;
            QString why;
            const bool ok = common::ReadRegularFile(path, platform::kPageLimit, &body, &why);
            emit downloadComplete();
            if (!ok) {
                emit navigateError(address, 0);
                // A missing page of the home folder is a server without the page; anything
                // else (not a file, too large, no permission) is named.
                showErrorPage(address, QFileInfo::exists(path) ? why : QString());
                return;
            }
            showPage(body, QByteArray());
        });
        return;
    }
    // An endless page fails like a lost one.
    QNetworkReply* reply = platform::GetPage(manager_, url, platform::kPageLimit, timeoutMs);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void WebView::Refresh() {
    if (location_.isEmpty()) return;
    Navigate(location_);
}

void WebView::finished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != reply_) return;
    reply_ = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    emit downloadComplete();
    const bool isHttp = reply->url().scheme().startsWith(QLatin1String("http"));
    if (reply->error() != QNetworkReply::NoError || (isHttp && (status < 200 || status > 299))) {
        emit navigateError(location_, status);
        showErrorPage(location_);
        return;
    }
    pageBase_ = reply->url();
    showPage(body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
}

void WebView::showPage(const QByteArray& body, const QByteArray& contentType) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?\\s*(gb2312|gbk|gb18030)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(body.left(2048)) + QString::fromLatin1(contentType);
    const QString html = charset.match(head).hasMatch() ? common::DecodeAnsi(body) : QString::fromUtf8(body);
    setPageHtml(html);
    emit documentComplete(location_);
}

void WebView::showHtml(const QString& html, const QString& address) {
    stopLoading();
    location_ = address;
    pageBase_ = QUrl(address);
    setPageHtml(html);
}

void WebView::setPageHtml(const QString& html) {
    // Whatever the page holds, the window lays out only a bounded part of it.
    html_ = budget_.takePage(html);
    setHtml(html_);
}

void WebView::showErrorPage(const QString& url, const QString& reason) {
    // Like a browser, the view shows its own page for a failed navigation and completes it.
    const QString text = reason.isEmpty() ? QStringLiteral("网络连接失败") : reason.toHtmlEscaped();
    setPageHtml(QStringLiteral("<p>&nbsp;</p><p align=\"center\"><font size=\"2\" color=\"#008080\">%1</font></p>")
                    .arg(text));
    emit documentComplete(url);
}

QVariant WebView::loadResource(int type, const QUrl& name) {
    if (const auto known = resources_.constFind(name); known != resources_.cend()) return *known;
    const QUrl url = pageBase_.resolved(name);
    const ResourcePlace place = resources_.size() < kMaxPageResources ? PlaceOf(type, pageBase_, url)
                                                                      : ResourcePlace::LeftOut;
    QVariant value = LeftOutResource(type);
    if (QByteArray bytes; place == ResourcePlace::HomeFile && ReadHomeFile(url, &bytes)) value = valueOf(type, name, bytes);
    resources_.insert(name, value);
    // The page's server is not waited for: the page shows now and takes the resource when it comes.
    if (place == ResourcePlace::PageServer) fetchResource(type, name, url);
    return value;
}

void WebView::fetchResource(int type, const QUrl& name, const QUrl& url) {
    // A redirection may not lead to another server.
    QNetworkReply* reply = platform::GetPage(manager_, url, kResourceLimit, timeoutMs, platform::RedirectScope::SameHost);
    resourceReplies_ << reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, type, name] { resourceArrived(reply, type, name); });
}

void WebView::resourceArrived(QNetworkReply* reply, int type, const QUrl& name) {
    reply->deleteLater();
    resourceReplies_.removeAll(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) return;
    const QVariant value = valueOf(type, name, reply->readAll());
    if (!IsLeftOut(value)) addResource(name, value);
}

// What a resource's bytes give the page now: a style sheet within the page's bounds, a small
// picture decoded here; a larger picture is left out until a worker has decoded it.
QVariant WebView::valueOf(int type, const QUrl& name, const QByteArray& bytes) {
    if (type == QTextDocument::StyleSheetResource) return budget_.takeStyleSheet(bytes);
    const std::optional<PictureJob> job = budget_.takePicture(bytes, pictureWidth());
    if (!job) return LeftOutResource(type);
    pictures_.insert(name, *job);
    if (!job->onWindowThread) {
        decodeLater(name, *job);
        return LeftOutResource(type);
    }
    QImage picture = DecodePicture(*job);
    if (!picture.isNull()) return ShownPicture(std::move(picture));
    pictures_.remove(name);  // not decoded again at another width
    return LeftOutResource(type);
}

// The width of the view's text once a scroll bar takes its room. A view not shown yet may grow
// to its screen; it is fitted when shown.
int WebView::pictureWidth() const {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int margins = 2 * int(document()->documentMargin());
    int width = contentsRect().width() - bar - margins;
    if (!isVisible() && screen()) width = std::max(width, screen()->availableSize().width());
    return width;
}

void WebView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    if (!pictures_.isEmpty()) rescaling_.start();
}

void WebView::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    // Pictures taken while the view was hidden were fitted to its screen.
    if (!pictures_.isEmpty()) rescaling_.start();
}

// Every picture whose shown size the view's width changes is decoded again from its file, where
// it was decoded first: the window thread's small ones at once, the others on the worker; the
// page keeps the picture it has until then.
void WebView::rescalePictures() {
    if (!isVisible()) return;  // showing it again fits them
    const int width = pictureWidth();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        PictureJob& job = it.value();
        const QSize shown = ShownPictureSize(job.size, width);
        if (shown == job.shownSize) continue;
        job.shownSize = shown;
        if (!job.onWindowThread) {
            decodeLater(it.key(), job);
        } else if (QImage picture = DecodePicture(job); !picture.isNull()) {
            addResource(it.key(), ShownPicture(std::move(picture)));
        }
    }
}

void WebView::decodeLater(const QUrl& name, const PictureJob& job) {
    if (QFutureWatcher<QImage>* older = decodings_.take(name)) {
        older->disconnect(this);
        older->cancel();
        older->deleteLater();
    }
    auto* watcher = new QFutureWatcher<QImage>(this);
    decodings_.insert(name, watcher);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, name] {
        decodings_.remove(name);
        watcher->deleteLater();
        QFuture<QImage> future = watcher->future();
        if (future.isCanceled() || future.resultCount() == 0) return;
        QImage picture = future.takeResult();  // the only copy, which the pixmap then takes
        if (picture.isNull()) {
            pictures_.remove(name);  // not decoded again at another width
            return;
        }
        addResource(name, ShownPicture(std::move(picture)));
    });
    watcher->setFuture(DecodeOnWorker(job));
}

void WebView::addResource(const QUrl& name, const QVariant& value) {
    resources_.insert(name, value);
    // The page is laid out again with what came (the document asks anew after setHtml), where
    // the reader left it; arrivals close together make one new layout.
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this, page = location_] {
        refreshPending_ = false;
        if (location_ != page) return;
        const int scrolled = verticalScrollBar()->value();
        setHtml(html_);
        verticalScrollBar()->setValue(scrolled);
    });
}

void WebView::dropResources() {
    for (const QPointer<QNetworkReply>& reply : std::as_const(resourceReplies_)) {
        if (!reply) continue;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    resourceReplies_.clear();
    // A decoding under way ends unseen; those not begun are not begun.
    for (QFutureWatcher<QImage>* watcher : std::as_const(decodings_)) {
        watcher->disconnect(this);
        watcher->cancel();
        watcher->deleteLater();
    }
    decodings_.clear();
    rescaling_.stop();
    pictures_.clear();
    resources_.clear();
    budget_.reset();
}

}  // namespace ui
