// Redirections followed hop by hop on every road a request takes, answers that say more than
// they hold (a compressed bomb, a cut connection), and the server's status said as the server's.
#include "platform/download.h"
#include "platform/ui/pageresources.h"
#include "platform/ui/webview.h"

#include "httpserver.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QTextDocument>
#include <QTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

using platform::DownloadResult;
using testsupport::HttpResponse;
using testsupport::HttpServer;

namespace {

HttpResponse Redirect(int status, const QString& to, const QByteArray& body = {}) {
    HttpResponse r;
    r.status = status;
    r.body = body;
    r.contentType = "text/html";
    r.headers = {{"Location", to.toUtf8()}};
    return r;
}

// What a road to url ended with: ok and the body, or the reason.
struct Outcome {
    bool ok = false;
    QByteArray body;
    QString error;
};

Outcome ThroughPage(const QString& url, qint64 limit = platform::kPageLimit,
                    platform::RedirectScope scope = platform::RedirectScope::AnyHost) {
    QNetworkAccessManager manager;
    QNetworkReply* reply = platform::GetPage(&manager, QUrl(url), limit, platform::kDefaultTimeoutMs, scope);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    Outcome out;
    out.error = platform::ReplyFailure(reply);
    out.ok = out.error.isEmpty();
    out.body = reply->readAll();
    delete reply;
    return out;
}

// Every road a request takes: into memory, to a file (the draws, the updater's program, through
// the same Downloader), and the view's page and picture replies.
struct Road {
    const char* name;
    std::function<Outcome(const QString& url, testsupport::ProgramDir& dir)> go;
};

const Road kRoads[] = {
    {"FetchUrl", [](const QString& url, testsupport::ProgramDir&) {
         Outcome out;
         const DownloadResult r = platform::FetchUrl(url, &out.body);
         out.ok = r.ok;
         out.error = r.error;
         return out;
     }},
    {"DownloadToFile", [](const QString& url, testsupport::ProgramDir& dir) {
         dir.write("target.bin", "old content");
         const DownloadResult r = platform::DownloadToFile(url, dir.file("target.bin"));
         return Outcome{r.ok, dir.read("target.bin"), r.error};
     }},
    {"GetPage", [](const QString& url, testsupport::ProgramDir&) { return ThroughPage(url); }},
};

class Redirects : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isListening()); }
    HttpServer server;
    testsupport::ProgramDir dir;
};

// Qt follows a redirection only once its answer is whole, which a bounded read buffer never
// lets happen for a large one: the request then waited for its deadline.
TEST_F(Redirects, EveryKindIsFollowedWhateverTheSizeOfItsBody) {
    const QByteArray target = "the file itself";
    server.serve("/target", target);
    for (const int status : {301, 302, 303, 307, 308}) {
        const QString path = QStringLiteral("/moved%1").arg(status);
        server.setResponse(path, Redirect(status, server.url("/target"), QByteArray(1024 * 1024, 'r')));
        for (const Road& road : kRoads) {
            const Outcome out = road.go(server.url(path), dir);
            EXPECT_TRUE(out.ok) << road.name << " " << status << ": " << out.error.toStdString();
            EXPECT_EQ(out.body, target) << road.name << " " << status;
        }
    }
    // A relative Location is read against the hop that gave it.
    server.setResponse("/dir/relative", Redirect(302, QStringLiteral("../target")));
    for (const Road& road : kRoads) EXPECT_EQ(road.go(server.url("/dir/relative"), dir).body, target) << road.name;
}

// The view's page and its picture, each behind a redirection with a large body.
TEST_F(Redirects, TheViewShowsAPageAndPictureBehindLargeRedirections) {
    QImage image(5, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray large(1024 * 1024, 'r');
    server.serve("/real/page.htm", "<html><body><p>转向后的页面</p><img src=\"pic.png\"></body></html>", 200,
                 "text/html; charset=utf-8");
    server.serve("/real/picture.png", png, 200, "image/png");
    server.setResponse("/page.htm", Redirect(302, server.url("/real/page.htm"), large));
    // The page's own addresses are read against where it came from, as a browser reads them.
    server.setResponse("/real/pic.png", Redirect(301, server.url("/real/picture.png"), large));
    ui::WebView view;
    bool failed = false;
    QObject::connect(&view, &ui::WebView::navigateError, [&] { failed = true; });
    QEventLoop loop;
    QObject::connect(&view, &ui::WebView::documentComplete, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard against hanging, not a measurement
    view.resize(300, 200);
    view.show();
    view.Navigate(server.url("/page.htm"));
    loop.exec();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("转向后的页面"))) << view.toPlainText().toStdString();
    view.document()->documentLayout()->documentSize();
    const QDeadlineTimer guard(60000);  // a guard against hanging, not a measurement
    while (view.loadingResources() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QVariant picture = view.document()->resource(QTextDocument::ImageResource, QUrl("pic.png"));
    EXPECT_FALSE(ui::IsLeftOut(picture));
    EXPECT_EQ(picture.value<QImage>().size(), QSize(5, 40));
}

TEST_F(Redirects, LongChainsAndLoopsFail) {
    server.serve("/end", "end");
    const int longest = platform::kMaxRedirects;
    for (int k = 0; k <= longest; ++k) {
        const QString next = k == longest ? QStringLiteral("/end") : QStringLiteral("/hop%1").arg(k + 1);
        server.setResponse(QStringLiteral("/hop%1").arg(k), Redirect(302, server.url(next)));
    }
    server.setResponse("/a", Redirect(302, server.url("/b")));
    server.setResponse("/b", Redirect(301, server.url("/a")));
    server.setResponse("/self", Redirect(307, server.url("/self")));
    for (const Road& road : kRoads) {
        // kMaxRedirects hops still arrive; one more fails.
        EXPECT_TRUE(road.go(server.url("/hop1"), dir).ok) << road.name;
        const Outcome tooMany = road.go(server.url("/hop0"), dir);
        EXPECT_FALSE(tooMany.ok) << road.name;
        EXPECT_EQ(tooMany.error, QStringLiteral("服务器的转向太多或绕成了圈")) << road.name;
        for (const char* loop : {"/a", "/self"}) {
            const int asked = server.requests().size();
            const Outcome out = road.go(server.url(loop), dir);
            EXPECT_FALSE(out.ok) << road.name << loop;
            EXPECT_EQ(out.error, QStringLiteral("服务器的转向太多或绕成了圈")) << road.name << loop;
            EXPECT_LE(server.requests().size() - asked, 2) << road.name << loop;  // each address once
        }
        const QByteArray kept = road.go(server.url("/a"), dir).body;
        if (std::string(road.name) == "DownloadToFile") {
            EXPECT_EQ(kept, QByteArray("old content"));
        }
    }
}

TEST_F(Redirects, OnlyToWebAddressesAndForPicturesOnlyToTheSameServer) {
    testsupport::ProgramDir secret;
    secret.write("secret.txt", "not for the network");
    HttpServer other;
    other.serve("/picture.png", "elsewhere");
    server.setResponse("/to-file", Redirect(302, QUrl::fromLocalFile(secret.file("secret.txt")).toString()));
    server.setResponse("/to-ftp", Redirect(302, QStringLiteral("ftp://127.0.0.1/x")));
    server.setResponse("/to-other", Redirect(302, other.url("/picture.png")));
    for (const Road& road : kRoads) {
        for (const char* path : {"/to-file", "/to-ftp"}) {
            const Outcome out = road.go(server.url(path), dir);
            EXPECT_FALSE(out.ok) << road.name << path;
            EXPECT_EQ(out.error, QStringLiteral("服务器转向了不允许的地址")) << road.name << path;
            EXPECT_NE(out.body, QByteArray("not for the network")) << road.name << path;
        }
        // A page may lead to another server.
        EXPECT_EQ(road.go(server.url("/to-other"), dir).body, QByteArray("elsewhere")) << road.name;
    }
    const Outcome picture = ThroughPage(server.url("/to-other"), platform::kPageLimit, platform::RedirectScope::SameHost);
    EXPECT_FALSE(picture.ok);
    EXPECT_EQ(picture.error, QStringLiteral("服务器转向了不允许的地址"));
    EXPECT_EQ(other.requestCount("/picture.png"), int(std::size(kRoads)));  // never asked for the picture
}

// The deadline holds over the whole chain, not per hop.
TEST_F(Redirects, TheDeadlineCoversEveryHop) {
    HttpResponse late = Redirect(302, server.url("/late2"));
    late.delayMs = 250;
    server.setResponse("/late1", late);
    late.headers = {{"Location", server.url("/late3").toUtf8()}};
    server.setResponse("/late2", late);
    late.headers = {{"Location", server.url("/end").toUtf8()}};
    server.setResponse("/late3", late);
    server.serve("/end", "end");
    QByteArray body;
    EXPECT_TRUE(platform::FetchUrl(server.url("/late1"), &body, 5000).ok);
    // Each hop within 500 ms, the three not.
    const DownloadResult r = platform::FetchUrl(server.url("/late1"), &body, 500);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("秒内"))) << r.error.toStdString();
}

QByteArray Gzip(const QByteArray& plain) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(plain.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// Qt inflates a page's answer on its own; the limit holds on what the program receives.
TEST_F(Redirects, ACompressedBombIsOverTheLimit) {
    HttpResponse bomb;
    bomb.body = Gzip(QByteArray(50 * 1024 * 1024, '\0'));
    bomb.contentType = "text/html";
    bomb.headers = {{"Content-Encoding", "gzip"}};
    ASSERT_LT(bomb.body.size(), 200 * 1024);
    server.setResponse("/bomb.htm", bomb);
    const Outcome out = ThroughPage(server.url("/bomb.htm"));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, QStringLiteral("数据超过了 4096 KB 的上限"));
    EXPECT_TRUE(out.body.isEmpty());
    // A compressed page within the limit arrives inflated.
    HttpResponse page = bomb;
    page.body = Gzip(QByteArray(3 * 1024 * 1024, 'p'));
    server.setResponse("/page.htm", page);
    const Outcome fine = ThroughPage(server.url("/page.htm"));
    EXPECT_TRUE(fine.ok) << fine.error.toStdString();
    EXPECT_EQ(fine.body, QByteArray(3 * 1024 * 1024, 'p'));
}

// Qt's own numbers (401 for a server's 500) read like HTTP statuses: the server's status is said.
TEST_F(Redirects, AnHttpErrorIsSaidAsTheServersStatus) {
    for (const int status : {400, 401, 403, 404, 410, 500, 502, 503}) {
        server.serve("/status", "<html>no</html>", status, "text/html");
        for (const Road& road : kRoads) {
            const Outcome out = road.go(server.url("/status"), dir);
            EXPECT_FALSE(out.ok) << road.name << status;
            EXPECT_EQ(out.error, QStringLiteral("服务器回答 HTTP %1").arg(status)) << road.name;
        }
    }
}

// A body cut by a reset whose length the server told never replaces a file.
TEST_F(Redirects, ABodyCutByAResetNeverReplacesAFile) {
    HttpResponse cut;
    cut.body = QByteArray(200000, 'c');
    cut.sendBytes = 120000;
    cut.reset = true;
    server.setResponse("/cut", cut);
    for (int run = 0; run < 5; ++run) {
        dir.write("target.bin", "old content");
        const DownloadResult r = platform::DownloadToFile(server.url("/cut"), dir.file("target.bin"));
        EXPECT_FALSE(r.ok) << run;
        EXPECT_EQ(dir.read("target.bin"), QByteArray("old content")) << run;
        EXPECT_EQ(testsupport::FilesIn(dir.path()), QStringList{"target.bin"}) << run;
    }
}

}  // namespace
