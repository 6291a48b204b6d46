#pragma once
// A light web view standing in for a browser control: it fetches a page (no cache), renders its
// HTML, and reports the browser events the windows use. Links open in the same view. Every page
// shown in the program goes through it, so its images and style sheets follow one rule
// (pageresources.h): the home folder's regular files or the page's own server, bounded; its
// pictures scaled to what the view shows, and the large ones decoded on a worker thread. When
// the view changes width, its pictures are decoded again from their files (kept within the
// page's budget) at the new width, once the resizing pauses.
#include "platform/ui/pageresources.h"

#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVariant>

class QNetworkAccessManager;

namespace ui {

class WebView : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Starts loading an address; "about:blank" empties the view. An empty or invalid address
    // fails like an unreachable server (navigateError).
    void Navigate(const QString& address);
    void Refresh();   // reloads the current page (nothing before the first navigation)
    void Refresh2() { Refresh(); }
    bool busy() const { return reply_ != nullptr || loadingLocal_; }

    bool silent() const { return silent_; }
    void setSilent(bool on) { silent_ = on; }

    // Shows html as the page at address (a page fetched by its window), with that page's images
    // and style sheets.
    void showHtml(const QString& html, const QString& address);
    // Images and style sheets of the page's server still on their way, or pictures still being
    // decoded (at the page's loading or after a resize); each is added when it is ready, or stays
    // left out.
    bool loadingResources() const {
        return !resourceReplies_.isEmpty() || !decodings_.isEmpty() || rescaling_.isActive();
    }

    // Time limit per page, and per image or style sheet.
    int timeoutMs = 15000;

protected:
    // The document asks here for every image and style sheet it names (never reads one itself).
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

signals:
    void documentComplete(const QString& url);           // a page (error pages included) was shown
    void navigateError(const QString& url, int status);  // 0: no answer
    void downloadBegin();
    void downloadComplete();

private:
    void finished(QNetworkReply* reply);
    void showPage(const QByteArray& body, const QByteArray& contentType);
    // reason: shown instead of the usual "no connection" line.
    void showErrorPage(const QString& url, const QString& reason = QString());
    void stopLoading();
    void setPageHtml(const QString& html);
    void dropResources();
    void fetchResource(int type, const QUrl& name, const QUrl& url);
    void resourceArrived(QNetworkReply* reply, int type, const QUrl& name);
    QVariant valueOf(int type, const QUrl& name, const QByteArray& bytes);
    int pictureWidth() const;
    void rescalePictures();
    void decodeLater(const QUrl& name, const PictureJob& job);
    void addResource(const QUrl& name, const QVariant& value);

    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QString location_;
    // Where the page shown really came from (after its redirections): its links and resources
    // are read against it, as a browser does.
    QUrl pageBase_;
    bool silent_ = false;
    bool loadingLocal_ = false;  // a local page is read on the next pass of the event loop
    QString html_;               // the page shown, set again when a style sheet arrives
    // The page's resources by the name the document asks for: what they came to (left out
    // included), what is on its way, and what they have taken of the page's budget.
    QHash<QUrl, QVariant> resources_;
    QList<QPointer<QNetworkReply>> resourceReplies_;
    // The page's pictures with their files and the size each is shown (or being decoded) at, and
    // the decodings under way by name: a newer one for a name replaces the older.
    QHash<QUrl, PictureJob> pictures_;
    QHash<QUrl, QFutureWatcher<QImage>*> decodings_;
    QTimer rescaling_;  // runs while the view is being resized
    PageBudget budget_;
    bool refreshPending_ = false;
};

}  // namespace ui
