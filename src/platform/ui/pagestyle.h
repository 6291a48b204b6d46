#pragma once
// The style rules a page's view is given. The view matches every rule of every style sheet
// against every element at each layout, and some selectors cost far more than one look at an
// element (a sibling selector looks at the siblings of every sibling, an attribute selector reads
// long values); so a sheet is read here by the tokenizing rules of CSS, only rules whose cost
// is bounded are kept, and the view is handed the rules as written back here, never the text
// it came in. Kept: type, class and id selectors and the descendant and child combinators,
// "@import", "@media" groups, and declarations of the properties the view shows whose values are
// plain words, numbers, colours and strings; everything else is left out.
#include <QString>
#include <QStringList>

namespace ui {

// What one page's style sheets hold together, its own <style> elements and the sheets it links
// or imports alike: rules (a rule of several selectors counts once for each) and characters as
// written back. The view tries every selector at every element, at a cost that grows with the
// elements that element stands in; a selector with a combinator ("div p", "div > p") walks up
// through them as well, so it costs that again for each of them. The selectors kept cost at
// most kMaxStyleMatches (8 million take the view about a fifth of a second: 1,000 class rules
// over a page of 2,000 elements nested 3 deep come to 6 million; one "div p" over 1,000 spans
// each inside the one before, 330 million, took it 7 s).
inline constexpr int kMaxStyleRules = 1000;
inline constexpr qsizetype kMaxStyleText = 128 * 1024;
inline constexpr qint64 kMaxStyleMatches = 8'000'000;
// One rule's weight: its declarations, and a selector's steps (compounds) and simple selectors.
inline constexpr int kMaxRuleDeclarations = 32;
inline constexpr int kMaxSelectorSteps = 6;
inline constexpr int kMaxCompoundParts = 4;
// Only so much of one sheet's text is read: what is written back is about as long.
inline constexpr qsizetype kMaxStyleSource = 4 * kMaxStyleText;

// What a page's style sheets have taken, and what one selector costs on the page's elements.
struct StyleShare {
    int rules = 0;
    qsizetype chars = 0;
    qint64 matches = 0;       // the kept selectors' cost
    qint64 simpleCost = 1;    // a selector without combinators: every element once for each it stands in
    qint64 combinedCost = 1;  // one with combinators: every element that count squared
};

// The kept rules of a sheet that fit what the page's sheets have left (taken), written back and
// added to it; the sheet is cut after the last whole rule that fits. Pictures named in a sheet
// are left out: a rule may reach any number of elements, each of which would take the picture.
QString StyleSheetWithinBudget(const QString& css, StyleShare* taken);

// The kept declarations of an element's style attribute, written back. Pictures it names
// (background-image and background url()) are kept only when pictures is not null, and named
// there; each is one use of a picture by this element.
QString StyleDeclarationsKept(const QString& declarations, QStringList* pictures);

// The selectors a sheet written back by StyleSheetWithinBudget holds, read from its shape
// (every selector list before a "{" that opens declarations): at most the rules it was counted for.
int SelectorsInWrittenSheet(const QString& written);

}  // namespace ui
