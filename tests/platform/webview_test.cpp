// The web view reads the home folder's pages itself: a FIFO in a page's place fails at once
// with the reason on the page, a missing page reads like a server without it. A page's images
// and style sheets come only from the home folder's regular files or the page's own server.
#include "addresslimit.h"
#include "common/textcodec.h"
#include "gifpicture.h"
#include "httpserver.h"
#include "platform/ui/pageresources.h"
#include "platform/ui/webview.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Shown {
    bool failed = false;
    QString text;
};

Shown Show(const QString& path) {
    ui::WebView view;
    Shown shown;
    QObject::connect(&view, &ui::WebView::navigateError, [&] { shown.failed = true; });
    QEventLoop loop;
    QObject::connect(&view, &ui::WebView::documentComplete, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard against hanging, not a measurement
    view.Navigate(QUrl::fromLocalFile(path).toString());
    EXPECT_TRUE(view.busy());
    loop.exec();
    shown.text = view.toPlainText();
    EXPECT_FALSE(view.busy());
    return shown;
}

}  // namespace

TEST(WebViewLocalPages, OnlyRegularFilesAreShown) {
    testsupport::ProgramDir home;
    home.write("zlxh.htm", common::EncodeAnsi(QStringLiteral("<html><head><meta charset=\"gb2312\"></head>"
                                                             "<body>智能选号公告</body></html>")));
    testsupport::Fifo fifo(home.file("3dindex.htm"));
    ASSERT_TRUE(fifo.isMade());
    const struct {
        const char* name;
        bool failed;
        QString text;
    } cases[] = {
        {"zlxh.htm", false, QStringLiteral("智能选号公告")},
        {"3dindex.htm", true, QStringLiteral("这不是文件")},
        {"missing.htm", true, QStringLiteral("网络连接失败")},
    };
    for (const auto& c : cases) {
        const Shown shown = Show(home.file(c.name));
        EXPECT_EQ(shown.failed, c.failed) << c.name;
        EXPECT_TRUE(shown.text.contains(c.text)) << c.name << ": " << shown.text.toStdString();
    }
    EXPECT_FALSE(fifo.readerWaited());
}

namespace {

// A PNG picture of one colour.
QByteArray Picture(int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A tall picture, so the page grows by it once it is in.
QByteArray TallPicture() { return Picture(7, 300, Qt::red); }

QString PageNaming(const QStringList& images, const QStringList& styles) {
    QString html = QStringLiteral("<html><head>");
    for (const QString& s : styles) html += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">").arg(s);
    html += QStringLiteral("</head><body><p>页面</p>");
    for (const QString& i : images) html += QStringLiteral("<img src=\"%1\">").arg(i);
    return html + QStringLiteral("</body></html>");
}

// Shows the page, lays it out whole (where the document asks for every resource) and lets the
// resources of the page's server arrive.
void ShowAndLayOut(ui::WebView& view, const QString& address) {
    QEventLoop loop;
    QObject::connect(&view, &ui::WebView::documentComplete, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard against hanging, not a measurement
    view.resize(300, 200);
    view.show();
    view.Navigate(address);
    loop.exec();
    view.document()->documentLayout()->documentSize();
    const QDeadlineTimer guard(60000);  // a guard against hanging, not a measurement
    while (view.loadingResources() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();  // the new layout with what came
    view.document()->documentLayout()->documentSize();
}

QVariant Resource(ui::WebView& view, int type, const QString& name) { return view.document()->resource(type, QUrl(name)); }

// The page is shown with its good picture (7 × 300) and style sheet (a 20 px margin), and every
// picture named in leftOut is left out of it.
void ExpectOnlyTheGoodPictureAndStyle(ui::WebView& view, const QStringList& leftOut) {
    EXPECT_EQ(Resource(view, QTextDocument::ImageResource, "good.png").value<QImage>().size(), QSize(7, 300));
    EXPECT_GE(view.document()->size().height(), 300);
    EXPECT_EQ(view.document()->find(QStringLiteral("页面")).blockFormat().leftMargin(), 20);
    for (const QString& name : leftOut)
        EXPECT_TRUE(ui::IsLeftOut(Resource(view, QTextDocument::ImageResource, name))) << name.toStdString();
}

}  // namespace

TEST(WebViewResources, HomeFolderPageTakesOnlyRegularFilesOfTheHomeFolder) {
    testsupport::ProgramDir dir;
    testsupport::EnvVar home("SIFMORA_HOME_URL", QString());  // the program folder's home
    dir.write("home/good.png", TallPicture());
    dir.write("home/good.css", "p { margin-left: 20px; }");
    dir.write("home/big.png", QByteArray(ui::kResourceLimit + 1, 'x'));
    dir.write("outside.png", TallPicture());
    testsupport::Fifo fifo(dir.file("home/pipe.png"));
    ASSERT_TRUE(fifo.isMade());
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), dir.file("home/pagemap.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.file("home/zero.png")));
    ASSERT_TRUE(QFile::link(dir.file("outside.png"), dir.file("home/linked.png")));
    const QStringList leftOut = {QStringLiteral("/dev/zero"), QStringLiteral("file:///dev/zero"),
                                 QStringLiteral("/proc/self/pagemap"), QStringLiteral("pipe.png"),
                                 QStringLiteral("pagemap.png"), QStringLiteral("zero.png"),
                                 QStringLiteral("linked.png"), QStringLiteral("../outside.png"),
                                 QStringLiteral("big.png"), QStringLiteral("missing.png")};
    dir.write("home/page.htm", PageNaming(QStringList(leftOut) << QStringLiteral("good.png"),
                                          {QStringLiteral("/dev/zero"), QStringLiteral("pipe.png"),
                                           QStringLiteral("good.css")})
                                   .toUtf8());
    ui::WebView view;
    ShowAndLayOut(view, QUrl::fromLocalFile(dir.file("home/page.htm")).toString());
    ASSERT_TRUE(view.toPlainText().contains(QStringLiteral("页面")));
    ExpectOnlyTheGoodPictureAndStyle(view, leftOut);
    for (const char* name : {"/dev/zero", "pipe.png"})
        EXPECT_TRUE(ui::IsLeftOut(Resource(view, QTextDocument::StyleSheetResource, name))) << name;
    EXPECT_FALSE(fifo.readerWaited());
}

TEST(WebViewResources, WebPageTakesOnlyItsOwnServersFiles) {
    testsupport::HttpServer server;
    testsupport::HttpServer other;
    ASSERT_TRUE(server.isListening() && other.isListening());
    QTemporaryDir local;
    testsupport::Fifo fifo(local.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(fifo.isMade());
    server.serve("/good.png", TallPicture(), 200, "image/png");
    server.serve("/good.css", "p { margin-left: 20px; }", 200, "text/css");
    server.serve("/big.png", QByteArray(ui::kResourceLimit + 1, 'x'), 200, "image/png");
    // The stream comes in steps (32 MB/s): at the loopback's full speed on a loaded machine the
    // page's other requests from that server waited past their time limit.
    server.setResponse("/endless.png", {.body = QByteArray(64 * 1024, 'x'), .contentType = "image/png",
                                        .sendLength = false, .endless = true, .chunkIntervalMs = 2});
    server.setResponse("/moved.png", {.status = 302, .headers = {{"Location", other.url("/good.png").toUtf8()}}});
    other.serve("/good.png", TallPicture(), 200, "image/png");
    const QStringList leftOut = {QStringLiteral("/dev/zero"), QStringLiteral("file:///dev/zero"),
                                 QStringLiteral("file:///proc/self/pagemap"),
                                 QUrl::fromLocalFile(local.filePath(QStringLiteral("pipe.png"))).toString(),
                                 other.url(QStringLiteral("/good.png")), QStringLiteral("moved.png"),
                                 QStringLiteral("endless.png"), QStringLiteral("big.png"),
                                 QStringLiteral("missing.png")};
    server.serve("/page.htm",
                 PageNaming(QStringList(leftOut) << QStringLiteral("good.png"),
                            {QStringLiteral("file:///dev/zero"), QStringLiteral("good.css")})
                     .toUtf8(),
                 200, "text/html; charset=utf-8");
    ui::WebView view;
    ShowAndLayOut(view, server.url(QStringLiteral("/page.htm")));
    ASSERT_TRUE(view.toPlainText().contains(QStringLiteral("页面")));
    // The picture came after the page and is in it.
    ExpectOnlyTheGoodPictureAndStyle(view, leftOut);
    EXPECT_TRUE(ui::IsLeftOut(Resource(view, QTextDocument::StyleSheetResource, "file:///dev/zero")));
    EXPECT_EQ(other.requestCount("/good.png"), 0);
    EXPECT_EQ(server.requestCount("/good.png"), 1);
    EXPECT_FALSE(fifo.readerWaited());
}

// ---- What a page costs: decoded pictures and laid-out elements --------------------------------

namespace {

// A picture whose file is small (about 60 KB) and that decodes to 4000 × 4000 pixels (61 MB).
QByteArray HugePicture() {
    static const QByteArray bytes = Picture(4000, 4000, Qt::blue);
    return bytes;
}

QByteArray DotPicture() { return Picture(2, 2, Qt::green); }

// Image elements the view's document holds (each laid out), and how many differ from the
// left-out dot.
int LaidOutImages(ui::WebView& view) {
    int count = 0;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) count += it.fragment().length();
    return count;
}

qint64 ResidentBytes() { return qint64(testsupport::StatusBytes("VmRSS:")); }

QString PageOfPictures(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names << QStringLiteral("huge%1.png").arg(i);
    return PageNaming(names, {});
}

// The pictures of names that are in the page rather than left out.
int PicturesTaken(ui::WebView& view, int count) {
    int taken = 0;
    for (int i = 0; i < count; ++i)
        taken += !ui::IsLeftOut(Resource(view, QTextDocument::ImageResource, QStringLiteral("huge%1.png").arg(i)));
    return taken;
}

}  // namespace

TEST(PageBudget, DecodedPicturesShareOneBudgetLocallyAndFromTheServer) {
    constexpr int kPictures = 60;
    // Each decodes to 4000 × 4000 × 4 bytes: two fit the page's decoded budget, a third does not.
    const qint64 decoded = ui::DecodedPictureBytes(HugePicture());
    ASSERT_EQ(decoded, 4000LL * 4000 * 4);
    ASSERT_LT(HugePicture().size(), 200 * 1024);
    const int fitting = int(ui::kPagePictureBudget / decoded);

    testsupport::ProgramDir dir;
    testsupport::EnvVar home("SIFMORA_HOME_URL", QString());
    for (int i = 0; i < kPictures; ++i) dir.write(QStringLiteral("home/huge%1.png").arg(i), HugePicture());
    dir.write("home/page.htm", PageOfPictures(kPictures).toUtf8());
    testsupport::HttpServer server;
    ASSERT_TRUE(server.isListening());
    for (int i = 0; i < kPictures; ++i) server.serve(QStringLiteral("/huge%1.png").arg(i), HugePicture(), 200, "image/png");
    server.serve("/page.htm", PageOfPictures(kPictures).toUtf8(), 200, "text/html; charset=utf-8");

    for (const QString& address : {QUrl::fromLocalFile(dir.file("home/page.htm")).toString(), server.url("/page.htm")}) {
        const qint64 before = ResidentBytes();
        ui::WebView view;
        ShowAndLayOut(view, address);
        EXPECT_EQ(PicturesTaken(view, kPictures), fitting) << address.toStdString();
        // Uncapped, the page took 3.7 GB; what it holds now is its budget and the view's copies.
        EXPECT_LT(ResidentBytes() - before, 4 * ui::kPagePictureBudget) << address.toStdString();
    }
}

// A picture's share is read from its head before anything is decoded, at its full size, and
// it is decoded at the size the view shows it at; only small ones on the window thread.
TEST(PageBudget, PictureSharesAreReadBeforeDecoding) {
    ui::PageBudget budget;
    const int room = 300;
    const qint64 full = 4000LL * 4000 * 4;
    for (int i = 0; i < 2; ++i) {
        const std::optional<ui::PictureJob> job = budget.takePicture(HugePicture(), room);
        ASSERT_TRUE(job.has_value());
        EXPECT_EQ(job->decodedBytes, full);
        EXPECT_EQ(job->shownSize, QSize(300, 300));
        EXPECT_FALSE(job->onWindowThread);
        if (i == 0) {
            EXPECT_EQ(ui::DecodePicture(*job).size(), QSize(300, 300));
        }
    }
    EXPECT_FALSE(budget.takePicture(HugePicture(), room).has_value());  // past the decoded budget
    EXPECT_EQ(budget.decodedBytes(), 2 * full);
    const std::optional<ui::PictureJob> dot = budget.takePicture(DotPicture(), room);
    ASSERT_TRUE(dot.has_value());
    EXPECT_TRUE(dot->onWindowThread);
    EXPECT_EQ(ui::DecodePicture(*dot).size(), QSize(2, 2));
    // A file whose head tells no size is no picture, and takes nothing.
    EXPECT_EQ(ui::DecodedPictureBytes("not a picture"), -1);
    const qint64 before = budget.fileBytes();
    EXPECT_FALSE(budget.takePicture("not a picture", room).has_value());
    EXPECT_EQ(budget.fileBytes(), before);
}

// The view gets a large picture scaled to what it shows, decoded away from the window thread
// (the page shows first without it), wherever the page comes from; a small one as it is.
TEST(PagePictures, LargePicturesReachThePageScaledToTheView) {
    testsupport::ProgramDir dir;
    testsupport::EnvVar home("SIFMORA_HOME_URL", QString());
    testsupport::HttpServer server;
    ASSERT_TRUE(server.isListening());
    const QByteArray wide = Picture(3000, 600, Qt::red);
    const QString page = PageNaming({QStringLiteral("huge.png"), QStringLiteral("wide.png"), QStringLiteral("good.png")}, {});
    for (const auto& [name, bytes] : {std::pair{"huge.png", HugePicture()}, std::pair{"wide.png", wide}, std::pair{"good.png", TallPicture()}}) {
        dir.write(QStringLiteral("home/") + name, bytes);
        server.serve(QStringLiteral("/") + name, bytes, 200, "image/png");
    }
    dir.write("home/page.htm", page.toUtf8());
    server.serve("/page.htm", page.toUtf8(), 200, "text/html; charset=utf-8");
    for (const QString& address : {QUrl::fromLocalFile(dir.file("home/page.htm")).toString(), server.url("/page.htm")}) {
        ui::WebView view;
        view.resize(300, 200);
        view.show();
        QEventLoop loop;
        QObject::connect(&view, &ui::WebView::documentComplete, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard against hanging, not a measurement
        view.Navigate(address);
        loop.exec();
        view.document()->documentLayout()->documentSize();
        EXPECT_TRUE(ui::IsLeftOut(Resource(view, QTextDocument::ImageResource, "huge.png"))) << address.toStdString();
        const QDeadlineTimer guard(60000);  // a guard against hanging, not a measurement
        while (view.loadingResources() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        view.document()->documentLayout()->documentSize();

        const int room = view.viewport()->width();
        const QImage huge = Resource(view, QTextDocument::ImageResource, "huge.png").value<QImage>();
        EXPECT_GT(huge.width(), room / 2) << address.toStdString();
        EXPECT_LE(huge.width(), room) << address.toStdString();
        EXPECT_EQ(huge.height(), huge.width()) << address.toStdString();
        const QImage shownWide = Resource(view, QTextDocument::ImageResource, "wide.png").value<QImage>();
        EXPECT_LE(shownWide.width(), room) << address.toStdString();
        EXPECT_NEAR(shownWide.width(), 5 * shownWide.height(), 5) << address.toStdString();
        EXPECT_EQ(Resource(view, QTextDocument::ImageResource, "good.png").value<QImage>().size(), QSize(7, 300));
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << address.toStdString();  // nothing wider than the view
    }
}

// Style sheets the page links or imports share its own sheets' rules, locally and from the server.
TEST(PageBudget, LinkedStyleSheetsShareThePagesRules) {
    testsupport::ProgramDir dir;
    testsupport::EnvVar home("SIFMORA_HOME_URL", QString());
    testsupport::HttpServer server;
    ASSERT_TRUE(server.isListening());
    auto rules = [](int from, int to) {
        QByteArray css;
        for (int i = from; i < to; ++i) css += QStringLiteral(".c%1 { margin-left: 20px }\n").arg(i).toUtf8();
        return css;
    };
    const int paragraphs = ui::kMaxStyleRules * 2;
    const QByteArray a = "@import url(b.css);\n" + rules(0, ui::kMaxStyleRules / 2);
    const QByteArray b = rules(ui::kMaxStyleRules / 2, ui::kMaxStyleRules);
    const QByteArray c = rules(ui::kMaxStyleRules, paragraphs);
    QString page = PageNaming({}, {QStringLiteral("a.css"), QStringLiteral("c.css")});
    page.replace(QStringLiteral("</head>"), QStringLiteral("<style>.own { margin-left: 20px }</style></head>"));
    for (int i = 0; i < paragraphs; ++i) page += QStringLiteral("<p class=\"c%1\">%1</p>").arg(i);
    for (const auto& [name, bytes] : {std::pair{"a.css", a}, std::pair{"b.css", b}, std::pair{"c.css", c}}) {
        dir.write(QStringLiteral("home/") + name, bytes);
        server.serve(QStringLiteral("/") + name, bytes, 200, "text/css");
    }
    dir.write("home/page.htm", page.toUtf8());
    server.serve("/page.htm", page.toUtf8(), 200, "text/html; charset=utf-8");
    for (const QString& address : {QUrl::fromLocalFile(dir.file("home/page.htm")).toString(), server.url("/page.htm")}) {
        ui::WebView view;
        ShowAndLayOut(view, address);
        int styled = 0;
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            styled += block.blockFormat().leftMargin() == 20;
        // The page's own rule first, then the linked ones in the order the view asks for them.
        EXPECT_GT(styled, ui::kMaxStyleRules / 2) << address.toStdString();
        EXPECT_LE(styled, ui::kMaxStyleRules - 1) << address.toStdString();
    }
}

TEST(PageBudget, OnlyABoundedPartOfAPageIsLaidOut) {
    auto repeated = [](const QString& piece, int times) {
        QString text;
        for (int i = 0; i < times; ++i) text += piece.contains(QLatin1String("%1")) ? piece.arg(i) : piece;
        return text;
    };
    // A page within every bound is shown whole.
    const QString small = ui::PageWithinBudget(QStringLiteral("<html><body><!-- <b><b> --><table><tr><td><img src=\"a.png\">好</td></tr></table>"
                                                              "<p>尾</p></body></html>"));
    EXPECT_EQ(small, QStringLiteral("<html><head></head><body><table><tr><td><img src=\"a.png\">好</td></tr></table><p>尾</p></body></html>"));

    const QString images = ui::PageWithinBudget(QStringLiteral("<p>头</p>") + repeated(QStringLiteral("<img src=\"%1.png\">"), 60000) +
                                                QStringLiteral("<p>尾</p>"));
    EXPECT_EQ(images.count(QStringLiteral("<img")), ui::kMaxPageImages);
    EXPECT_TRUE(images.contains(QStringLiteral("<img src=\"299.png\">")) && images.contains(QStringLiteral("<p>尾</p>")));

    const QString inline_ = ui::PageWithinBudget(repeated(QStringLiteral("<b>x%1</b>"), 30000));
    EXPECT_EQ(inline_.count(QStringLiteral("<b>")), ui::kMaxPageElements);
    EXPECT_TRUE(inline_.contains(QStringLiteral("<p>（页面过长，其余部分没有显示）</p>")));

    const QString nested = ui::PageWithinBudget(repeated(QStringLiteral("<table><tr><td>%1"), 40) + QStringLiteral("核") +
                                                repeated(QStringLiteral("</td></tr></table>"), 40) + QStringLiteral("<p>尾</p>"));
    EXPECT_EQ(nested.count(QStringLiteral("<table>")), ui::kMaxTableDepth);
    EXPECT_EQ(nested.count(QStringLiteral("</table>")), ui::kMaxTableDepth);
    EXPECT_TRUE(nested.contains(QStringLiteral("39核")) && nested.contains(QStringLiteral("<p>尾</p>")));

    ui::PageCounts counts;
    const QString text = ui::PageWithinBudget(QString(ui::kMaxPageText * 2, QLatin1Char('x')), nullptr, &counts);
    EXPECT_GT(text.count(QLatin1Char('x')), ui::kMaxPageText - 100);
    EXPECT_LE(text.count(QLatin1Char('x')), ui::kMaxPageText);
    EXPECT_TRUE(counts.cut);
}

TEST(PageBudget, PagesOfManyImagesOrElementsLayOutABoundedPartLocallyAndFromTheServer) {
    testsupport::ProgramDir dir;
    testsupport::EnvVar home("SIFMORA_HOME_URL", QString());
    testsupport::HttpServer server;
    ASSERT_TRUE(server.isListening());
    dir.write("home/dot.png", DotPicture());
    server.serve("/dot.png", DotPicture(), 200, "image/png");
    struct Page {
        const char* name;
        QString html;
        int images;  // laid out
    };
    auto page = [](const QString& piece, int times) {
        QString html = QStringLiteral("<html><body><p>页面</p>");
        for (int i = 0; i < times; ++i) html += piece.contains(QLatin1String("%1")) ? piece.arg(i) : piece;
        return html + QStringLiteral("<p>结尾</p></body></html>");
    };
    const Page pages[] = {
        {"30,000 images of one name", page(QStringLiteral("<img src=\"dot.png\">"), 30000), ui::kMaxPageImages},
        {"60,000 images of their own names", page(QStringLiteral("<img src=\"dot%1.png\">"), 60000), ui::kMaxPageImages},
        // Text by the HTML standard: a "<" followed by white space opens no tag.
        {"10,000 image tags with white space after <", page(QStringLiteral("< img src=\"dot.png\"><\nimg src=\"dot.png\">"), 5000), 0},
        {"30,000 inline elements", page(QStringLiteral("<b>%1</b><i>y</i>"), 30000), 0},
        {"tables nested 40 deep", page(QStringLiteral("<table border=1><tr><td>%1</td><td>"), 40), 0},
    };
    for (const Page& p : pages) {
        dir.write("home/page.htm", p.html.toUtf8());
        server.serve("/page.htm", p.html.toUtf8(), 200, "text/html; charset=utf-8");
        for (const QString& address : {QUrl::fromLocalFile(dir.file("home/page.htm")).toString(), server.url("/page.htm")}) {
            ui::WebView view;
            // The window answers while the page comes: a timer of the window thread ticks.
            int ticks = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
            tick.start(50);
            ShowAndLayOut(view, address);
            const QDeadlineTimer guard(60000);  // a guard against hanging, not a measurement
            while (ticks < 2 && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_GE(ticks, 2) << p.name;
            EXPECT_TRUE(view.toPlainText().startsWith(QStringLiteral("页面"))) << p.name;
            EXPECT_EQ(LaidOutImages(view), p.images) << p.name << " " << address.toStdString();
            EXPECT_LE(view.document()->characterCount(), ui::kMaxPageText) << p.name;
        }
    }
}

// ---- Pictures of every format and depth, at the view's width -----------------------------------

namespace {

// image written in format ("png" keeps 16-bit depths).
QByteArray Written(const QImage& image, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

QImage Filled(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    image.fill(Qt::darkCyan);
    return image;
}

// Waits for the pictures the view is decoding (after a load or a resize) and lays the page out
// again with them.
void LetPicturesArrive(ui::WebView& view) {
    const QDeadlineTimer guard(60000);  // a guard against hanging, not a measurement
    while (view.loadingResources() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    view.document()->documentLayout()->documentSize();
}

QImage Shown(ui::WebView& view, const QString& name) {
    return Resource(view, QTextDocument::ImageResource, name).value<QImage>();
}

struct FormatCase {
    const char* name;
    QByteArray bytes;
    QSize size;
    int bytesPerPixel;  // counted decoded
};

// Pictures past what the window thread decodes, in each format Qt reads here.
std::vector<FormatCase> EveryFormat() {
    return {
        {"rgba16.png", Written(Filled(800, 300, QImage::Format_RGBA64), "png"), {800, 300}, 8},
        {"gray16.png", Written(Filled(900, 400, QImage::Format_Grayscale16), "png"), {900, 400}, 4},
        {"rgba8.png", Written(Filled(800, 300, QImage::Format_ARGB32), "png"), {800, 300}, 4},
        {"gif.gif", testsupport::GifPicture(1200, 1000), {1200, 1000}, 4},
        {"commented.gif", testsupport::GifPicture(1200, 1000, 2'000'000), {1200, 1000}, 4},
        {"bmp.bmp", Written(Filled(800, 300, QImage::Format_RGB32), "bmp"), {800, 300}, 4},
        {"ppm.ppm", Written(Filled(800, 300, QImage::Format_RGB32), "ppm"), {800, 300}, 4},
        {"pgm.pgm", Written(Filled(800, 300, QImage::Format_Grayscale8), "pgm"), {800, 300}, 4},
        {"jpeg.jpg", Written(Filled(800, 300, QImage::Format_RGB32), "jpeg"), {800, 300}, 4},
    };
}

}  // namespace

// Each picture is counted by the depth its head tells (a 16-bit PNG by eight bytes a pixel) and
// decodes when its share fits: a 16-bit PNG of 240,000 pixels was refused, counted at four bytes
// a pixel by a reader held to that share.
TEST(PagePictures, EveryFormatAndDepthDecodesWhenItsShareFits) {
    for (const FormatCase& c : EveryFormat()) {
        const qint64 pixels = qint64(c.size.width()) * c.size.height();
        EXPECT_EQ(ui::DecodedPictureBytes(c.bytes), pixels * c.bytesPerPixel) << c.name;
        ui::PageBudget budget;
        const std::optional<ui::PictureJob> job = budget.takePicture(c.bytes, 2000);
        ASSERT_TRUE(job.has_value()) << c.name;
        EXPECT_FALSE(job->onWindowThread) << c.name;
        EXPECT_EQ(budget.decodedBytes(), pixels * c.bytesPerPixel) << c.name;
        EXPECT_EQ(ui::DecodePicture(*job).size(), c.size) << c.name;
        const std::optional<ui::PictureJob> scaled = ui::PageBudget().takePicture(c.bytes, 300);
        ASSERT_TRUE(scaled.has_value()) << c.name;
        EXPECT_EQ(ui::DecodePicture(*scaled).size(), ui::ShownPictureSize(c.size, 300)) << c.name;
    }
}

namespace {

// An icon whose directory tells width × height and whose one picture is png.
QByteArray IconHolding(const QByteArray& png, int width, int height) {
    QByteArray icon;
    auto put = [&icon](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) icon += char((value >> (8 * i)) & 0xff);
    };
    put(0, 2);
    put(1, 2);  // an icon
    put(1, 2);  // of one picture
    put(width, 1);
    put(height, 1);
    put(0, 2);
    put(1, 2);
    put(32, 2);
    put(png.size(), 4);
    put(6 + 16, 4);  // the picture's place: right after the directory
    return icon + png;
}

}  // namespace

// An icon's directory may tell 16 × 16 while its picture, stored as a PNG, is 3,000 × 3,000 and
// decoded at that size: the icon is counted by that picture, and decoded on the worker.
TEST(PageBudget, AnIconIsCountedByThePictureItsReaderDecodes) {
    const QByteArray lying = IconHolding(Picture(3000, 3000, Qt::red), 16, 16);
    const QByteArray honest = Written(Filled(32, 32, QImage::Format_ARGB32), "ico");
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
        bool onWindowThread;
    } cases[] = {
        {"an icon of 3,000 × 3,000 pixels telling 16 × 16", lying, {3000, 3000}, false},
        {"an icon of 32 × 32", honest, {32, 32}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::DecodedPictureBytes(c.bytes), qint64(c.size.width()) * c.size.height() * 4) << c.name;
        const std::optional<ui::PictureJob> job = ui::PageBudget().takePicture(c.bytes, 300);
        ASSERT_TRUE(job.has_value()) << c.name;
        EXPECT_EQ(job->onWindowThread, c.onWindowThread) << c.name;
        EXPECT_EQ(ui::DecodePicture(*job).size(), ui::ShownPictureSize(c.size, 300)) << c.name;
    }
}

// The reader's allocation limit is one for the process. Large GIFs decode on the worker while
// the window thread decodes icons all the while: a limit set for an icon refused the GIF being
// read on the other thread (most of them, with a comment that the reader passes over first).
TEST(PagePictures, PicturesDecodeWhileTheOtherThreadDecodesSmallerOnes) {
    const int limitAtStart = QImageReader::allocationLimit();
    ASSERT_GE(qint64(limitAtStart) * 1024 * 1024, ui::kPagePictureBudget);
    std::vector<QFuture<QImage>> large;
    for (int i = 0; i < 8; ++i) {
        const std::optional<ui::PictureJob> job = ui::PageBudget().takePicture(testsupport::GifPicture(1200, 1000, 2'000'000), 2000);
        ASSERT_TRUE(job.has_value() && !job->onWindowThread);
        large.push_back(ui::DecodeOnWorker(*job));
    }
    const QByteArray iconBytes[] = {testsupport::GifPicture(4, 4), Picture(4, 4, Qt::yellow)};
    int icons = 0;
    int iconsShown = 0;
    const QDeadlineTimer guard(120000);  // a guard against hanging, not a measurement
    while (std::any_of(large.begin(), large.end(), [](const QFuture<QImage>& f) { return !f.isFinished(); }) &&
           !guard.hasExpired()) {
        const std::optional<ui::PictureJob> icon = ui::PageBudget().takePicture(iconBytes[icons % 2], 2000);
        ASSERT_TRUE(icon.has_value() && icon->onWindowThread);
        iconsShown += ui::DecodePicture(*icon).size() == QSize(4, 4);
        ++icons;
    }
    EXPECT_EQ(iconsShown, icons);
    for (size_t i = 0; i < large.size(); ++i) {
        ASSERT_TRUE(large[i].isFinished()) << i;
        EXPECT_EQ(large[i].result().size(), QSize(1200, 1000)) << "GIF " << i << " after " << icons << " icons";
    }
    EXPECT_EQ(QImageReader::allocationLimit(), limitAtStart);
}

// A page of every format beside icons, from the home folder and from its server: every picture
// is shown, the large ones decoded on the worker while the window thread decodes the icons.
TEST(PagePictures, APageOfEveryFormatBesideIconsShowsEveryPicture) {
    testsupport::ProgramDir dir;
    testsupport::EnvVar home("SIFMORA_HOME_URL", QString());
    testsupport::HttpServer server;
    ASSERT_TRUE(server.isListening());
    const std::vector<FormatCase> formats = EveryFormat();
    QList<std::pair<QString, QByteArray>> files;
    for (const FormatCase& c : formats) files.append({QString::fromLatin1(c.name), c.bytes});
    for (int i = 0; i < 40; ++i)
        files.append({QStringLiteral("icon%1.%2").arg(i).arg(i % 2 ? "gif" : "png"),
                      i % 2 ? testsupport::GifPicture(16, 16) : Picture(16, 16, Qt::magenta)});
    QStringList names;
    for (const auto& [name, bytes] : files) {
        names << name;
        dir.write(QStringLiteral("home/") + name, bytes);
        server.serve(QLatin1Char('/') + name, bytes, 200, "application/octet-stream");
    }
    const QString page = PageNaming(names, {});
    dir.write("home/page.htm", page.toUtf8());
    server.serve("/page.htm", page.toUtf8(), 200, "text/html; charset=utf-8");
    for (const QString& address : {QUrl::fromLocalFile(dir.file("home/page.htm")).toString(), server.url("/page.htm")}) {
        ui::WebView view;
        ShowAndLayOut(view, address);
        LetPicturesArrive(view);
        view.resize(1400, 500);  // every picture at its own size
        LetPicturesArrive(view);
        for (const FormatCase& c : formats) EXPECT_EQ(Shown(view, c.name).size(), c.size) << c.name << " " << address.toStdString();
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(Shown(view, names[int(formats.size()) + i]).size(), QSize(16, 16)) << i << " " << address.toStdString();
    }
}

// Pictures follow the view's width, narrow, wide and narrow again: a picture wider than the
// view's text is scaled down to it, a narrower one (however tall) is shown at its own size, and
// nothing is wider than the view.
TEST(PagePictures, PicturesFollowTheViewsWidth) {
    testsupport::ProgramDir dir;
    testsupport::EnvVar home("SIFMORA_HOME_URL", QString());
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {
        {"wide.png", {1000, 200}},   // decoded on the worker
        {"tall.png", {600, 4000}},   // on the worker; narrower than the wide view
        {"small.png", {250, 100}},   // on the window thread
        {"wide.gif", {700, 350}},
    };
    QStringList names;
    for (const auto& p : pictures) {
        names << QString::fromLatin1(p.name);
        const QByteArray bytes = QByteArray(p.name).endsWith(".gif") ? testsupport::GifPicture(p.size.width(), p.size.height())
                                                                       : Picture(p.size.width(), p.size.height(), Qt::red);
        dir.write(QStringLiteral("home/") + p.name, bytes);
    }
    dir.write("home/page.htm", PageNaming(names, {}).toUtf8());
    ui::WebView view;
    ShowAndLayOut(view, QUrl::fromLocalFile(dir.file("home/page.htm")).toString());
    for (const int width : {300, 900, 240, 780}) {
        view.resize(width, 400);
        LetPicturesArrive(view);
        const int text = view.viewport()->width() - 2 * int(view.document()->documentMargin());
        for (const auto& p : pictures) {
            const QSize shown = Shown(view, p.name).size();
            if (p.size.width() <= text) {
                EXPECT_EQ(shown, p.size) << p.name << " in a view " << width << " wide";
            } else {
                EXPECT_LE(shown.width(), text) << p.name << " in a view " << width << " wide";
                EXPECT_GE(shown.width(), text - 30) << p.name << " in a view " << width << " wide";
                EXPECT_NEAR(shown.height() * p.size.width(), shown.width() * p.size.height(), p.size.width())
                    << p.name << " in a view " << width << " wide";
            }
        }
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "a view " << width << " wide";
    }
}
