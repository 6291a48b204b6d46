// What the text view is given of a page: the page read into a tree, bounded on that tree and
// written back, so that the view's own reading of it (its images, table cells, styled
// paragraphs) never holds more than was counted; and style sheets cut to rules whose cost is
// bounded.
#include "platform/ui/pagemarkup.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

QString Repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += piece.contains(QLatin1String("%1")) ? piece.arg(i) : piece;
    return text;
}

// What the view made of a page: its image characters and its tables' cells.
struct Received {
    int images = 0;
    int cells = 0;
    int tables = 0;
};

Received ReadByTheView(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    Received got;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) got.images += it.fragment().length();
    QList<QTextFrame*> frames{doc.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeLast();
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            ++got.tables;
            got.cells += table->rows() * table->columns();
        }
        frames << frame->childFrames();
    }
    return got;
}

// The style sheets a written page hands the view, one after another.
QString WrittenSheets(const QString& page) {
    QString sheets;
    for (qsizetype at = page.indexOf(QLatin1String("<style>")); at >= 0; at = page.indexOf(QLatin1String("<style>"), at + 1))
        sheets += page.mid(at + 7, page.indexOf(QLatin1String("</style>"), at) - at - 7);
    return sheets;
}

const QString kCutNote = QStringLiteral("<p>（页面过长，其余部分没有显示）</p>");

}  // namespace

// However an image is spelled, the view shows no more pictures than were counted, at most
// kMaxPageImages, and the page after them stays.
TEST(PageTags, TheViewShowsNoMorePicturesThanAreCounted) {
    const struct {
        const char* name;
        QString tag;
    } spellings[] = {
        {"plain", QStringLiteral("<img src=\"a.png\">")},
        {"white space after <", QStringLiteral("< img src=\"a.png\">")},
        {"a tab and capitals", QStringLiteral("<IMG\tsrc=\"a.png\">")},
        {"a quoted name", QStringLiteral("<\"img\" src=\"a.png\">")},
        {"a name of character references", QStringLiteral("<&#105;m&#x67; src=\"a.png\">")},
        {"a > in a quoted value", QStringLiteral("<img alt=\">\" src=\"a.png\">")},
        {"in a comment", QStringLiteral("<!-- <img src=\"a.png\"> -->")},
        {"an image element", QStringLiteral("<image src=\"a.png\">")},
    };
    for (const auto& s : spellings) {
        ui::PageCounts counts;
        const QString page = ui::PageWithinBudget(QStringLiteral("<p>头</p>") + Repeated(s.tag, 3000) + QStringLiteral("<p>尾</p>"),
                                                  nullptr, &counts);
        const Received got = ReadByTheView(page);
        EXPECT_LE(got.images, counts.pictureUses) << s.name;
        EXPECT_LE(counts.pictureUses, ui::kMaxPageImages) << s.name;
        EXPECT_TRUE(page.contains(QStringLiteral("<p>尾</p>"))) << s.name;  // later images left out, not the page
    }
}

// Elements are counted as the tree holds them: a page of many is cut after kMaxPageElements,
// and unclosed paragraphs and list items are closed as browsers close them, not nested.
TEST(PageTags, ElementsAreCountedOnTheTree) {
    ui::PageCounts many;
    const QString page = ui::PageWithinBudget(Repeated(QStringLiteral("<b>x%1</b>"), 30000), nullptr, &many);
    EXPECT_EQ(many.elements, ui::kMaxPageElements);
    EXPECT_EQ(page.count(QStringLiteral("<b>")), ui::kMaxPageElements);
    EXPECT_TRUE(page.contains(kCutNote));

    for (const QString& item : {QStringLiteral("<p class=\"c%1\">段"), QStringLiteral("<li class=\"c%1\">项")}) {
        const QString css = Repeated(QStringLiteral(".c%1 { margin-left: 20px }\n"), 100);
        QString body;
        for (int i = 0; i < 1000; ++i) body += item.arg(i % 100);
        ui::PageCounts counts;
        ui::StyleShare share;
        const QString written = ui::PageWithinBudget(QStringLiteral("<style>") + css + QStringLiteral("</style><ul>") + body, &share, &counts);
        EXPECT_LT(counts.nested, 5000) << item.toStdString();
        EXPECT_EQ(share.rules, 100) << item.toStdString();
        EXPECT_EQ(ui::SelectorsInWrittenSheet(WrittenSheets(written)), 100) << item.toStdString();
    }
}

// An end tag inside a <style> element is the sheet's text: the view is handed no rule past what
// was counted, however the sheet is broken up.
TEST(PageStyleSheets, AnEndTagInsideAStyleElementEndsNothing) {
    const QString css = QStringLiteral(".x{} </b>") + Repeated(QStringLiteral(".c%1 span { color: red }\n"), 2000);
    ui::StyleShare share;
    ui::PageCounts counts;
    const QString page = ui::PageWithinBudget(QStringLiteral("<style>") + css + QStringLiteral("</style>") +
                                                  Repeated(QStringLiteral("<span class=\"c%1\">%1"), 1900),
                                              &share, &counts);
    EXPECT_GT(counts.nested, qint64(1900) * 1900 / 2);
    EXPECT_LE(share.matches, ui::kMaxStyleMatches);
    EXPECT_EQ(share.rules, 0);  // a descendant selector over elements this deep costs more than all
    // Every brace the view reads is in a sheet written here, and the sheets hold the rules counted.
    EXPECT_EQ(page.count(QLatin1Char('{')), WrittenSheets(page).count(QLatin1Char('{')));
    EXPECT_EQ(ui::SelectorsInWrittenSheet(WrittenSheets(page)), share.rules);
}

TEST(PageStyleSheets, OnlySelectorsOfBoundedCostAreKept) {
    const struct {
        QString css;
        QString kept;
    } cases[] = {
        {QStringLiteral("p { color: red }"), QStringLiteral("p { color: red }\n")},
        {QStringLiteral("DIV.a#b  p>.c{color:red;margin-left:2em}"), QStringLiteral("div.a#b p > .c { color: red; margin-left: 2em }\n")},
        {QStringLiteral("x1 ~ p { color: red }"), QString()},
        {QStringLiteral("x1 + p { color: red }"), QString()},
        {QStringLiteral("[title~=\"a b\"] { color: red }"), QString()},
        {QStringLiteral("p[title] { color: red }"), QString()},
        {QStringLiteral("a:hover, p::first-line { color: red }"), QString()},
        {QStringLiteral("a:hover, p, x ~ y { color: red }"), QStringLiteral("p { color: red }\n")},
        {QStringLiteral("a b c d e f g { color: red }"), QString()},  // too many steps
        {QStringLiteral(".a\\7d { color: red }"), QString()},  // an escape the view would read as a brace
        {QStringLiteral("p { color: red; behavior: url(x.htc); width: expression(1) }"), QStringLiteral("p { color: red }\n")},
        {QStringLiteral("p { background: url(a.png) }"), QString()},  // a picture for every element it reaches
        {QStringLiteral("p { font-family: \"宋体\", serif; color: rgb(1, 2, 3) !important }"),
         QStringLiteral("p { font-family: \"宋体\", serif; color: rgb(1, 2, 3) !important }\n")},
        {QStringLiteral("p { font-family: \"a</style>\" }"), QString()},
        {QStringLiteral("@import url(a.css); p { color: red }"), QStringLiteral("@import url(a.css);\np { color: red }\n")},
        {QStringLiteral("@media screen { p { color: red } a ~ b { color: red } }"),
         QStringLiteral("@media screen {\np { color: red }\n}\n")},
        {QStringLiteral("@font-face { font-family: x } p { color: red"), QStringLiteral("p { color: red }\n")},
    };
    for (const auto& c : cases) {
        ui::StyleShare share;
        EXPECT_EQ(ui::StyleSheetWithinBudget(c.css, &share), c.kept) << c.css.toStdString();
    }
}

// A rule's weight is bounded: its declarations, and the rules of sheets written many ways.
TEST(PageStyleSheets, TheViewReadsNoMoreRulesThanAreCounted) {
    const QString heavy = QStringLiteral("p { margin-left: 20px; ") + Repeated(QStringLiteral("color:red;"), 12000) + QStringLiteral("}");
    ui::StyleShare one;
    const QString written = ui::StyleSheetWithinBudget(heavy, &one);
    EXPECT_EQ(one.rules, 1);
    EXPECT_EQ(written.count(QLatin1Char(';')) + 1, ui::kMaxRuleDeclarations);
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<style>") + written + QStringLiteral("</style><p>段</p>"));
    EXPECT_EQ(doc.begin().blockFormat().leftMargin(), 20);

    constexpr int kRules = ui::kMaxStyleRules + 500;
    const struct {
        const char* name;
        QString css;
        int rules;
    } sheets[] = {
        {"a class a rule", Repeated(QStringLiteral(".c%1 { margin-left: 20px }\n"), kRules), ui::kMaxStyleRules},
        {"two selectors a rule", Repeated(QStringLiteral(".c%1, .d%1 { margin-left: 20px }\n"), kRules), ui::kMaxStyleRules},
        {"rules in a group", QStringLiteral("@media screen {\n") + Repeated(QStringLiteral(".c%1 { margin-left: 20px }\n"), kRules) + QStringLiteral("}"),
         ui::kMaxStyleRules},
        {"braces written as escapes", Repeated(QStringLiteral(".c%1 \\7b margin-left: 20px \\7d "), kRules), 0},
        {"1,000 attribute selectors", Repeated(QStringLiteral("[title~=\"%1\"] { color: red }\n"), 1000), 0},
        {"100 sibling selectors", Repeated(QStringLiteral("x%1 ~ p { color: red }\n"), 100), 0},
    };
    for (const auto& s : sheets) {
        ui::StyleShare share;
        const QString kept = ui::StyleSheetWithinBudget(s.css, &share);
        EXPECT_EQ(share.rules, s.rules) << s.name;
        EXPECT_EQ(ui::SelectorsInWrittenSheet(kept), s.rules) << s.name;
        EXPECT_LE(share.chars, ui::kMaxStyleText) << s.name;
        ui::StyleShare again;
        EXPECT_EQ(ui::StyleSheetWithinBudget(kept, &again), kept) << s.name;  // what is written reads back as itself
    }
}

// Tables: the view pads every row to the widest, so a wide cell over many rows makes cells no
// tag makes. What the view lays out holds no more cells than were counted, within kMaxPageCells.
TEST(PageTables, TheViewMakesNoMoreCellsThanAreCounted) {
    const struct {
        const char* name;
        QString html;
    } pages[] = {
        {"colspan 20000 over 60 rows",
         QStringLiteral("<table><tr><td colspan=20000>宽</td></tr>") + Repeated(QStringLiteral("<tr><td>%1</td></tr>"), 60) +
             QStringLiteral("</table><p>尾</p>")},
        {"a row of 1,000 cells over 999 rows",
         QStringLiteral("<table><tr>") + Repeated(QStringLiteral("<td>%1</td>"), 1000) + QStringLiteral("</tr>") +
             Repeated(QStringLiteral("<tr><td>%1</td></tr>"), 999) + QStringLiteral("</table><p>尾</p>")},
        {"rowspan past the rows", QStringLiteral("<table><tr><td rowspan=65534>a</td><td>b</td></tr></table><p>尾</p>")},
        {"tables nested 40 deep",
         Repeated(QStringLiteral("<table><tr><td>%1"), 40) + QStringLiteral("核") + QStringLiteral("<p>尾</p>")},
    };
    for (const auto& p : pages) {
        ui::PageCounts counts;
        const QString page = ui::PageWithinBudget(p.html, nullptr, &counts);
        const Received got = ReadByTheView(page);
        EXPECT_GT(got.cells, 0) << p.name;
        EXPECT_LE(got.cells, counts.cells) << p.name;
        EXPECT_LE(counts.cells, ui::kMaxPageCells) << p.name;
        EXPECT_LE(got.tables, ui::kMaxTableDepth) << p.name;
        EXPECT_TRUE(page.contains(QStringLiteral("<p>尾</p>"))) << p.name;
    }
}

// A background picture is made for every element that names it: every use is counted.
TEST(PagePictures, EveryUseOfABackgroundIsCounted) {
    for (const QString& cell : {QStringLiteral("<td background=\"bg.png\">%1</td>"),
                                QStringLiteral("<td style=\"background-image: url(bg.png)\">%1</td>"),
                                QStringLiteral("<td style=\"background: url('bg.png') red\">%1</td>")}) {
        ui::PageCounts counts;
        const QString page =
            ui::PageWithinBudget(QStringLiteral("<table><tr>") + Repeated(cell, 1990) + QStringLiteral("</tr></table>"), nullptr, &counts);
        EXPECT_EQ(counts.backgrounds, ui::kMaxPageBackgrounds) << cell.toStdString();
        EXPECT_EQ(page.count(QStringLiteral("bg.png")), ui::kMaxPageBackgrounds) << cell.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral(">1989</td>"))) << cell.toStdString();  // the cells stay
    }
}

// A line break of the source between two Chinese characters is no space; elsewhere it is one.
TEST(PageText, ALineBreakBetweenChineseCharactersIsNoSpace) {
    const struct {
        QString html;
        QString shown;
    } cases[] = {
        {QStringLiteral("<p>中文\n汉字</p>"), QStringLiteral("中文汉字")},
        {QStringLiteral("<p>号码，\r\n  或者</p>"), QStringLiteral("号码，或者")},
        {QStringLiteral("<p>中文 汉字</p>"), QStringLiteral("中文 汉字")},  // a space written as one stays
        {QStringLiteral("<p>Sifmora\n是</p>"), QStringLiteral("Sifmora 是")},
        {QStringLiteral("<p>是\nSifmora</p>"), QStringLiteral("是 Sifmora")},
        {QStringLiteral("<p>中文\n<b>汉字</b></p>"), QStringLiteral("中文 汉字")},
        {QStringLiteral("<pre>中文\n汉字</pre>"), QStringLiteral("中文\n汉字")},
        {QStringLiteral("<p>a &lt;b&gt; &amp; &quot;c&quot;</p>"), QStringLiteral("a <b> & \"c\"")},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        doc.setHtml(ui::PageWithinBudget(c.html));
        EXPECT_EQ(doc.toPlainText(), c.shown) << c.html.toStdString();
    }
}

// What the view does not show is left out with its content; what it shows is kept.
TEST(PageTags, OnlyWhatTheViewShowsIsKept) {
    const QString page = ui::PageWithinBudget(QStringLiteral(
        "<html><head><title>标题</title><script>alert(1)</script></head><body bgcolor=\"#ffffff\" onload=\"x()\">"
        "<section><p align=\"center\" onclick=\"x()\">段<font color=\"red\" size=\"2\">字</font></p></section>"
        "<form><input value=\"输入\"><textarea>文本</textarea></form><svg><text>图</text></svg>"
        "<a href=\"b.htm\" target=\"_blank\">链接</a><mark>标记</mark></body></html>"));
    EXPECT_EQ(page, QStringLiteral("<html><head><title>标题</title></head><body bgcolor=\"#ffffff\">"
                                   "<div><p align=\"center\">段<font color=\"red\" size=\"2\">字</font></p></div>"
                                   "<div></div><a href=\"b.htm\">链接</a>标记</body></html>"));
}
