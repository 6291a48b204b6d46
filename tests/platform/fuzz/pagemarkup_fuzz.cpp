// libFuzzer target: arbitrary bytes as a page's HTML and as a style sheet. The page written back
// stays within every bound, and the text view's own reading of it makes no more pictures, table
// cells and blocks than the tree counted; a sheet written back holds no more rules than were
// counted and reads back as itself.
#include "platform/ui/pagemarkup.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QGuiApplication& Application() {
    static int argc = 1;
    static char name[] = "pagemarkup_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The view's warnings about colour names and the like say nothing here, and slow the run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(argc, argv);
    return app;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    ui::StyleShare share;
    ui::PageCounts counts;
    const QString page = ui::PageWithinBudget(text, &share, &counts);
    Check(counts.elements <= ui::kMaxPageElements && counts.pictureUses <= ui::kMaxPageImages);
    Check(counts.backgrounds <= ui::kMaxPageBackgrounds && counts.cells <= ui::kMaxPageCells);
    Check(share.rules <= ui::kMaxStyleRules && share.matches <= ui::kMaxStyleMatches && share.chars <= ui::kMaxStyleText);

    QTextDocument doc;
    doc.setHtml(page);
    int images = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) images += it.fragment().length();
    int cells = 0;
    int tables = 0;
    QList<QTextFrame*> frames{doc.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeLast();
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            ++tables;
            cells += table->rows() * table->columns();
        }
        frames << frame->childFrames();
    }
    Check(images <= counts.pictureUses);
    Check(cells <= counts.cells);
    Check(tables <= counts.elements);
    // A block for every element and cell, one between two elements, the document's own, and
    // one for every line of preformatted text.
    Check(doc.blockCount() <= 2 * counts.elements + cells + 2 + page.count(QLatin1Char('\n')));

    // The page's own sheets hold the rules counted.
    int written = 0;
    for (qsizetype at = page.indexOf(QLatin1String("<style>")); at >= 0; at = page.indexOf(QLatin1String("<style>"), at + 1))
        written += ui::SelectorsInWrittenSheet(page.mid(at + 7, page.indexOf(QLatin1String("</style>"), at) - at - 7));
    Check(written <= share.rules);

    // The bytes as a linked sheet with a few rules left.
    ui::StyleShare sheet;
    const int room = size > 0 ? data[0] % 16 : 0;
    sheet.matches = ui::kMaxStyleMatches - room;
    const QString css = ui::StyleSheetWithinBudget(text, &sheet);
    Check(sheet.rules <= room && ui::SelectorsInWrittenSheet(css) == sheet.rules);
    Check(!css.contains(QLatin1Char('<')) && !css.contains(QLatin1Char('&')) && !css.contains(QLatin1Char('\\')));
    ui::StyleShare again;
    Check(ui::StyleSheetWithinBudget(css, &again) == css);
    return 0;
}
