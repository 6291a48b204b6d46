// How long the window thread is held by one page: the page view shows a page of many images or
// many inline elements and lays it out, as the main window's board does with a page of the home
// server; and the longest the window's event loop waits while the view loads a page that asks
// much of it (large pictures, many image tags, large style sheets), from the home folder or
// from a web server, or while the view is resized. Uses only the view's public calls, so the
// same program measures any version of it.
#include "benchapp.h"
#include "gifpicture.h"
#include "httpserver.h"
#include "platform/ui/webview.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

QString Page(const QString& piece, int times) {
    QString html = QStringLiteral("<html><body><p>公告</p>");
    for (int i = 0; i < times; ++i) html += piece.contains(QLatin1String("%1")) ? piece.arg(i) : piece;
    return html + QStringLiteral("</body></html>");
}

void ShowAndLayOut(benchmark::State& state, const QString& html) {
    Application();
    ui::WebView view;
    view.resize(196, 410);  // the board's size
    view.show();
    for (auto _ : state) {
        view.showHtml(html, QStringLiteral("http://127.0.0.1:9/3d/3dindex.htm"));
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
        QApplication::processEvents();
    }
}

// Images of one name (state.range(0) of them), as in a board page padded with one picture.
void BM_PageOfImages(benchmark::State& state) {
    ShowAndLayOut(state, Page(QStringLiteral("<img src=\"dot.png\">"), int(state.range(0))));
}
BENCHMARK(BM_PageOfImages)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Inline elements in one paragraph, each changing the text's format.
void BM_PageOfInlineElements(benchmark::State& state) {
    ShowAndLayOut(state, Page(QStringLiteral("<b>%1</b><i>y</i>"), int(state.range(0))));
}
BENCHMARK(BM_PageOfInlineElements)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The window's longest wait while a page loads ---------------------------------------------

// A page and the files it names, served from the program's home folder or a web server.
struct Site {
    QString page;
    QList<QPair<QString, QByteArray>> files;  // name, bytes
};

// The longest time between two turns of the window's event loop, in milliseconds, from the
// navigation until the page and everything it names are in and the view has been shown and laid
// out again for a while (where layouts, paints and late arrivals happen). With widths, only
// what follows is measured: the view is resized to each width in turn once the page has come
// and stood still.
double LongestGap(const Site& site, bool fromServer, QList<int> widths = {}) {
    Application();
    testsupport::ProgramDir dir;
    testsupport::HttpServer server;
    qputenv("SIFMORA_HOME_URL", "");  // the program folder's home
    QString address;
    if (fromServer) {
        for (const auto& [name, bytes] : site.files) server.serve(QLatin1Char('/') + name, bytes, 200, "application/octet-stream");
        server.serve(QStringLiteral("/page.htm"), site.page.toUtf8(), 200, "text/html; charset=utf-8");
        address = server.url(QStringLiteral("/page.htm"));
    } else {
        for (const auto& [name, bytes] : site.files) dir.write(QStringLiteral("home/") + name, bytes);
        dir.write(QStringLiteral("home/page.htm"), site.page.toUtf8());
        address = QUrl::fromLocalFile(dir.file(QStringLiteral("home/page.htm"))).toString();
    }
    ui::WebView view;
    view.resize(196, 410);  // the board's size
    view.show();
    QApplication::processEvents();
    bool shown = false;
    QObject::connect(&view, &ui::WebView::documentComplete, [&] { shown = true; });
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    view.Navigate(address);
    qint64 settledSince = -1;
    bool resized = false;
    while (clock.elapsed() < 300000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool settled = shown && !view.loadingResources() && !view.busy();
        if (!settled) {
            settledSince = -1;
        } else if (settledSince < 0) {
            settledSince = clock.elapsed();
            view.update();
        } else if (clock.elapsed() - settledSince > 500) {
            if (widths.isEmpty()) break;
            if (!resized) longest = 0;
            resized = true;
            view.resize(widths.takeFirst(), view.height());
            settledSince = -1;
        }
    }
    longest = std::max(longest, clock.elapsed() - last);
    return double(longest);
}

void MeasureGap(benchmark::State& state, const Site& site, const QList<int>& widths = {}) {
    const bool fromServer = state.range(0) != 0;
    double longest = 0;
    for (auto _ : state) longest = std::max(longest, LongestGap(site, fromServer, widths));
    state.counters["longest_gap_ms"] = longest;
    state.SetLabel(fromServer ? "web server" : "home folder");
}

QByteArray Png(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Pictures of 4000 × 4000 pixels (about 60 KB each as files) on the board's page.
void BM_GapBigPictures(benchmark::State& state) {
    Site site;
    const int count = int(state.range(1));
    site.page = QStringLiteral("<html><body><p>公告</p>");
    for (int i = 0; i < count; ++i) {
        site.page += QStringLiteral("<img src=\"big%1.png\">").arg(i);
        site.files.append({QStringLiteral("big%1.png").arg(i), Png(4000, 4000)});
    }
    site.page += QStringLiteral("</body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapBigPictures)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond)->Iterations(1);

// The board's page with a picture of 4000 × 4000 pixels and ten GIFs of 1,200 × 1,000, the
// view widened to 900 pixels, narrowed to the board's width and widened again: the pictures
// follow each width.
void BM_GapResizedBigPictures(benchmark::State& state) {
    Site site;
    site.page = QStringLiteral("<html><body><p>公告</p>");
    site.page += QStringLiteral("<img src=\"big.png\">");
    site.files.append({QStringLiteral("big.png"), Png(4000, 4000)});
    for (int i = 0; i < 10; ++i) {
        site.page += QStringLiteral("<img src=\"board%1.gif\">").arg(i);
        site.files.append({QStringLiteral("board%1.gif").arg(i), testsupport::GifPicture(1200, 1000)});
    }
    site.page += QStringLiteral("</body></html>");
    MeasureGap(state, site, {900, 196, 900});
}
BENCHMARK(BM_GapResizedBigPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Eight pictures of 150 × 12,000 pixels, narrower than the board's text: shown at their own
// size, however tall.
void BM_GapTallPictures(benchmark::State& state) {
    Site site;
    site.page = QStringLiteral("<html><body><p>公告</p>");
    for (int i = 0; i < 8; ++i) {
        site.page += QStringLiteral("<img src=\"tall%1.png\">").arg(i);
        site.files.append({QStringLiteral("tall%1.png").arg(i), Png(150, 12000)});
    }
    site.page += QStringLiteral("</body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapTallPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Image tags written with white space after "<" (10,000 of them), which the text view takes as
// images all the same.
void BM_GapSpacedImageTags(benchmark::State& state) {
    Site site;
    site.page = Page(QStringLiteral("< img src=\"dot.png\"><\nimg src=\"dot.png\">"), 5000);
    site.files.append({QStringLiteral("dot.png"), Png(2, 2)});
    MeasureGap(state, site);
}
BENCHMARK(BM_GapSpacedImageTags)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Class rules, one per line, filling about bytes.
QString ClassRules(int bytes) {
    QString css;
    for (int i = 0; css.size() < bytes; ++i) css += QStringLiteral(".c%1 { color: #%2; }\n").arg(i).arg(i % 0xffffff, 6, 16, QLatin1Char('0'));
    return css;
}

// A page of 1,900 elements that each match a rule.
QString ElementsWithClasses() {
    QString body;
    for (int i = 0; i < 950; ++i) body += QStringLiteral("<p class=\"c%1\"><b>%1</b></p>").arg(i);
    return body;
}

// Four linked style sheets of about 4 MB of class rules each.
void BM_GapLinkedStyleSheets(benchmark::State& state) {
    Site site;
    site.page = QStringLiteral("<html><head>");
    const QByteArray css = ClassRules(4 * 1024 * 1024 - 64).toUtf8();
    for (int i = 0; i < 4; ++i) {
        site.page += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"s%1.css\">").arg(i);
        site.files.append({QStringLiteral("s%1.css").arg(i), css});
    }
    site.page += QStringLiteral("</head><body>") + ElementsWithClasses() + QStringLiteral("</body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapLinkedStyleSheets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// 440 KB of class rules in the page's own <style>.
void BM_GapInlineStyleSheet(benchmark::State& state) {
    Site site;
    site.page = QStringLiteral("<html><head><style>") + ClassRules(440 * 1024) + QStringLiteral("</style></head><body>") +
                ElementsWithClasses() + QStringLiteral("</body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapInlineStyleSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,900 elements each inside the one before, under 440 KB of class rules (range(1) == 1) or
// none: every rule is matched against an element and each element it stands in.
void BM_GapNestedElements(benchmark::State& state) {
    Site site;
    QString body;
    for (int i = 0; i < 1900; ++i) body += QStringLiteral("<span class=\"c%1\">%1").arg(i);
    const QString css = state.range(1) != 0 ? ClassRules(440 * 1024) : QString();
    site.page = QStringLiteral("<html><head><style>") + css + QStringLiteral("</style></head><body>") + body +
                QStringLiteral("</body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapNestedElements)->Args({0, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->Iterations(1);

// The page of the style sheet benchmarks without its sheets, for comparison.
void BM_GapElementsAlone(benchmark::State& state) {
    Site site;
    site.page = QStringLiteral("<html><body>") + ElementsWithClasses() + QStringLiteral("</body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapElementsAlone)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Pages whose cost the view's reader and a plain count of the source see differently -------

// An end tag inside a <style> element, then 2,000 rules over 1,900 elements each inside the one
// before.
void BM_GapEndTagInStyle(benchmark::State& state) {
    Site site;
    QString body;
    for (int i = 0; i < 1900; ++i) body += QStringLiteral("<span class=\"c%1\">%1").arg(i);
    QString css = QStringLiteral(".x{} </b>");
    for (int i = 0; i < 2000; ++i) css += QStringLiteral(".c%1 span { color: red }\n").arg(i);
    site.page = QStringLiteral("<html><head><style>") + css + QStringLiteral("</style></head><body>") + body + QStringLiteral("</body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapEndTagInStyle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,000 paragraphs without end tags under 100 class rules.
void BM_GapUnclosedParagraphs(benchmark::State& state) {
    Site site;
    QString css;
    for (int i = 0; i < 100; ++i) css += QStringLiteral(".c%1 { color: red }\n").arg(i);
    site.page = QStringLiteral("<html><head><style>") + css + QStringLiteral("</style></head><body>");
    for (int i = 0; i < 1000; ++i) site.page += QStringLiteral("<p class=\"c%1\">%2").arg(i % 100).arg(i);
    MeasureGap(state, site);
}
BENCHMARK(BM_GapUnclosedParagraphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Style rules whose matching costs more than a look at each element: 100 "xN ~ p" (range(1) 0),
// 1,000 "xN + p" (1), one rule of 12,000 declarations (2), 1,000 attribute selectors over long
// titles (3), over 1,990 paragraphs.
void BM_GapCostlyRules(benchmark::State& state) {
    Site site;
    QString css;
    QString body;
    switch (state.range(1)) {
    case 0:
        for (int i = 0; i < 100; ++i) css += QStringLiteral("x%1 ~ p { color: red }\n").arg(i);
        break;
    case 1:
        for (int i = 0; i < 1000; ++i) css += QStringLiteral("x%1 + p { color: red }\n").arg(i);
        break;
    case 2:
        css = QStringLiteral("p {");
        for (int i = 0; i < 12000; ++i) css += QStringLiteral("color:red;");
        css += QStringLiteral(" }");
        break;
    default:
        for (int i = 0; i < 1000; ++i) css += QStringLiteral("[title~=\"w%1\"] { color: red }\n").arg(i);
        break;
    }
    const QString title = state.range(1) == 3 ? QStringLiteral(" title=\"%1\"").arg(QStringLiteral("word ").repeated(200)) : QString();
    for (int i = 0; i < 1990; ++i) body += QStringLiteral("<p%1>%2</p>").arg(title).arg(i);
    site.page = QStringLiteral("<html><head><style>") + css + QStringLiteral("</style></head><body>") + body + QStringLiteral("</body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapCostlyRules)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->Iterations(1);

// A cell of colspan 20,000 over 60 plain rows.
void BM_GapWideTable(benchmark::State& state) {
    Site site;
    site.page = QStringLiteral("<html><body><table><tr><td colspan=20000>x</td></tr>");
    for (int i = 0; i < 60; ++i) site.page += QStringLiteral("<tr><td>%1</td></tr>").arg(i);
    site.page += QStringLiteral("</table></body></html>");
    MeasureGap(state, site);
}
BENCHMARK(BM_GapWideTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// One picture of 170 × 1,600 as the background of 1,990 cells, by attribute (range(1) 0) or
// by style (1).
void BM_GapBackgroundCells(benchmark::State& state) {
    Site site;
    const QString cell = state.range(1) == 0 ? QStringLiteral("<td background=\"bg.png\">%1</td>")
                                             : QStringLiteral("<td style=\"background-image: url(bg.png)\">%1</td>");
    site.page = QStringLiteral("<html><body><table><tr>");
    for (int i = 0; i < 1990; ++i) site.page += cell.arg(i);
    site.page += QStringLiteral("</tr></table></body></html>");
    site.files.append({QStringLiteral("bg.png"), Png(170, 1600)});
    MeasureGap(state, site);
}
BENCHMARK(BM_GapBackgroundCells)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
