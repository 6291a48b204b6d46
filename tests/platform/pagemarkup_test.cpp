// What the text view is given of a page: its tags counted as the view's reader counts them,
// however they are spelled, and its style sheets cut to a bounded number of rules, checked
// against the view's own reading of what is kept.
#include "platform/ui/pagemarkup.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString Repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += piece.contains(QLatin1String("%1")) ? piece.arg(i) : piece;
    return text;
}

// The image elements of a document, each laid out.
int ImagesIn(const QTextDocument& doc) {
    int count = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) count += it.fragment().length();
    return count;
}

const QString kCutNote = QStringLiteral("<p>（页面过长，其余部分没有显示）</p>");

}  // namespace

TEST(PageTags, ImageTagsAreCountedHoweverTheyAreSpelled) {
    const struct {
        const char* name;
        QString tag;
    } spellings[] = {
        {"plain", QStringLiteral("<img src=\"a.png\">")},
        {"white space after <", QStringLiteral("< img src=\"a.png\">")},
        {"a line break after <", QStringLiteral("<\nimg src=\"a.png\">")},
        {"a tab and capitals", QStringLiteral("<\tIMG src=\"a.png\">")},
        {"a quoted name", QStringLiteral("<\"img\" src=\"a.png\">")},
        {"a name in single quotes", QStringLiteral("<'img' src=\"a.png\">")},
        {"a name of character references", QStringLiteral("<&#105;m&#x67; src=\"a.png\">")},
        {"a > in a quoted value", QStringLiteral("<img alt=\">\" src=\"a.png\">")},
    };
    for (const auto& s : spellings) {
        const QString page = QStringLiteral("<p>头</p>") + Repeated(s.tag, 3000) + QStringLiteral("<p>尾</p>");
        QTextDocument doc;
        doc.setHtml(ui::PageWithinBudget(page));
        EXPECT_EQ(ImagesIn(doc), ui::kMaxPageImages) << s.name;
        EXPECT_TRUE(doc.toPlainText().endsWith(QStringLiteral("尾"))) << s.name;  // later images left out, not the page
    }
}

// What the reader takes for no image is not counted as one: the page's real images all stay.
TEST(PageTags, TagsInCommentsAndQuotedValuesAreNoImages) {
    const QString real = Repeated(QStringLiteral("<img src=\"a.png\">"), ui::kMaxPageImages / 2);
    const QString page = real + Repeated(QStringLiteral("< !-- a > <img src=\"b.png\"> -->"), 1000) +
                         Repeated(QStringLiteral("<span title=\"<img src=b.png>\">x</span>"), 500) + real;
    QTextDocument doc;
    doc.setHtml(ui::PageWithinBudget(page));
    EXPECT_EQ(ImagesIn(doc), ui::kMaxPageImages);
}

// Every "<" that starts a tag makes an element, spelled as it may be: the page is cut after
// kMaxPageElements of them.
TEST(PageTags, ElementsAreCountedHoweverTheyAreSpelled) {
    for (const QString& tag : {QStringLiteral("<b>"), QStringLiteral("< b>"), QStringLiteral("<\nb>"), QStringLiteral("<\"b\">"),
                               QStringLiteral("< >")}) {
        const QString page = ui::PageWithinBudget(Repeated(tag + QStringLiteral("x%1</b>"), 30000));
        EXPECT_TRUE(page.endsWith(kCutNote)) << tag.toStdString();
        EXPECT_LT(page.size(), 30000 * 8) << tag.toStdString();
    }
}

namespace {

// A page of paragraphs of classes c0, c1, ... under a <style> sheet.
QString ClassPage(const QString& css, int paragraphs) {
    return QStringLiteral("<html><head><style>") + css + QStringLiteral("</style></head><body>") +
           Repeated(QStringLiteral("<p class=\"c%1\">%1</p>"), paragraphs) + QStringLiteral("</body></html>");
}

// The paragraphs a style sheet reached: its rules give them a left margin of 20.
int Styled(const QTextDocument& doc) {
    int count = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) count += block.blockFormat().leftMargin() == 20;
    return count;
}

}  // namespace

// However a sheet is written, the view reads no more rules from what is kept than were counted:
// the rules reach at most kMaxStyleRules paragraphs, and the first ones still reach theirs.
TEST(PageStyleSheets, TheViewReadsNoMoreRulesThanAreCounted) {
    constexpr int kRules = ui::kMaxStyleRules + 500;
    const struct {
        const char* name;
        QString css;
        int styled;  // paragraphs reached by what is kept
    } sheets[] = {
        {"a class a rule", Repeated(QStringLiteral(".c%1 { margin-left: 20px }\n"), kRules), ui::kMaxStyleRules},
        {"two selectors a rule", Repeated(QStringLiteral(".c%1, .d%1 { margin-left: 20px }\n"), kRules), ui::kMaxStyleRules / 2},
        {"rules in a group", QStringLiteral("@media screen {\n") + Repeated(QStringLiteral(".c%1 { margin-left: 20px }\n"), kRules) +
                                 QStringLiteral("}"),
         ui::kMaxStyleRules - 1},
        {"braces written as escapes", Repeated(QStringLiteral(".c%1 \\7b margin-left: 20px \\7d "), kRules), ui::kMaxStyleRules},
        {"braces written as references", Repeated(QStringLiteral(".c%1 &#123; margin-left: 20px &#x7d; "), kRules),
         ui::kMaxStyleRules},
        {"a quote written as an escape", QStringLiteral(".x { content: \"\\22 } ") +
                                             Repeated(QStringLiteral(".c%1 { margin-left: 20px } "), kRules),
         ui::kMaxStyleRules - 1},
    };
    for (const auto& s : sheets) {
        QTextDocument doc;
        ui::StyleShare share;
        doc.setHtml(ui::PageWithinBudget(ClassPage(s.css, kRules), &share));
        EXPECT_EQ(Styled(doc), s.styled) << s.name;
        EXPECT_LE(share.rules, ui::kMaxStyleRules) << s.name;
    }
}

// The sheets' text is bounded too, and a page of elements standing deep in one another leaves
// its sheets fewer rules.
TEST(PageStyleSheets, TextAndNestingBoundTheRules) {
    const QString padding = QString(200, QLatin1Char(' '));
    ui::StyleShare wordy;
    QTextDocument doc;
    doc.setHtml(ui::PageWithinBudget(ClassPage(Repeated(QStringLiteral(".c%1 { margin-left: 20px; }") + padding, 1000), 1000), &wordy));
    EXPECT_LE(wordy.chars, ui::kMaxStyleText);
    EXPECT_GT(wordy.rules, 100);
    EXPECT_EQ(Styled(doc), wordy.rules);

    const QString css = Repeated(QStringLiteral(".c%1 { margin-left: 20px }\n"), 1000);
    ui::StyleShare deep;
    const QString page = ui::PageWithinBudget(QStringLiteral("<style>") + css + QStringLiteral("</style>") +
                                                  Repeated(QStringLiteral("<span class=\"c%1\">%1"), 1900),
                                              &deep);
    const qint64 nested = qint64(1900) * 1901 / 2;
    EXPECT_EQ(ui::NestedElements(Repeated(QStringLiteral("<span>"), 1900)), nested);
    EXPECT_LE(deep.rules, ui::kMaxStyleMatches / nested);
    EXPECT_LE(page.count(QLatin1Char('{')), ui::kMaxStyleMatches / nested);
    // Closed elements, and tags closed out of order, as the reader closes them.
    EXPECT_EQ(ui::NestedElements(Repeated(QStringLiteral("<p><b><i>x</b></i></p><br><img src=a.png><span/>"), 100)), 100 * 9);
}

TEST(PageStyleSheets, ASheetIsCutAfterAWholeRule) {
    const struct {
        QString css;
        int rules;
        qsizetype chars;
        QString kept;
    } cases[] = {
        {QStringLiteral(".a{x:1}.b{x:2}"), 5, 100, QStringLiteral(".a{x:1}.b{x:2}")},  // within both: whole
        {QStringLiteral(".a{x:1}.b{x:2}"), 1, 100, QStringLiteral(".a{x:1}")},
        {QStringLiteral(".a{x:1}.b{x:2}"), 5, 10, QStringLiteral(".a{x:1}")},
        {QStringLiteral(".a,.b{x:1}.c{x:2}"), 1, 100, QString()},
        {QStringLiteral("@import url(a.css);.a{x:1}"), 0, 100, QStringLiteral("@import url(a.css);")},
        {QStringLiteral("@media s{.a{x:1}.b{x:2}}.c{}"), 2, 100, QStringLiteral("@media s{.a{x:1}}")},
        {QStringLiteral(".a{x:\"}\"}.b{}"), 1, 100, QStringLiteral(".a{x:\"}\"}")},
        {QStringLiteral("/*}*/.a{x:1}.b{}"), 1, 100, QStringLiteral("/*}*/.a{x:1}")},
        {QStringLiteral(".a\\7b x:1\\7d .b{}"), 1, 100, QStringLiteral(".a\\7b x:1\\7d")},
    };
    for (const auto& c : cases) {
        const ui::StyleSheetPart part = ui::StyleSheetWithin(c.css, c.rules, c.chars);
        EXPECT_EQ(c.css.left(part.length) + QString(part.closers, QLatin1Char('}')), c.kept) << c.css.toStdString();
    }
}
