#pragma once
// The part of a page's HTML and style sheets the text view is given. The view lays out a
// paragraph of many inline elements, or tables nested deep, in time that grows far faster than
// the page, and it matches every rule of every style sheet against every element at each
// layout; so a page is laid out only up to an element count, an image count, a table depth and
// a text length, and its style sheets only up to a rule count and a text length.
//
// Counts are taken the way the view's own reader reads a page, or a tag spelled to slip past a
// plainer count would still cost: every "<" opens a tag there, white space may follow it
// ("< img"), a tag name may be quoted or written with character references, an attribute value
// in quotes may hold a ">", and a style sheet's "\7d" is a "}".
#include <QString>

namespace ui {

// What one page lays out: at this machine's pace a paragraph of 2,000 inline elements takes
// about a third of a second, 300 images a few milliseconds, tables nested 8 deep some tens.
inline constexpr int kMaxPageElements = 2000;   // start tags
inline constexpr int kMaxPageImages = 300;      // <img> elements, repeated names counted each time
inline constexpr int kMaxTableDepth = 8;        // tables inside tables
inline constexpr qsizetype kMaxPageText = 512 * 1024;  // characters of the page's source
// What one page's style sheets hold together, its own <style> elements and the sheets it links
// or imports alike: rules (a rule of several selectors counts once for each) and characters.
// The view matches every rule against every element and each element it stands in, at every
// layout: so the rules are fewer still on a page whose elements stand deep in one another,
// that rules times those elements stay within kMaxStyleMatches (8 million take it about a
// tenth of a second; 1,000 rules over a page of 2,000 elements nested 3 deep come to 6 million).
inline constexpr int kMaxStyleRules = 1000;
inline constexpr qsizetype kMaxStyleText = 128 * 1024;
inline constexpr qint64 kMaxStyleMatches = 8'000'000;

// What a page's style sheets have taken, and the rules the page's elements leave them.
struct StyleShare {
    int rules = 0;
    qsizetype chars = 0;
    int maxRules = kMaxStyleRules;
};

// The first part of a style sheet that holds at most rules rules and chars characters, ended
// after a whole rule: its length in css, the braces to add to close a group it ends inside
// (an "@media" block), and the rules it holds. A sheet within both comes back whole.
struct StyleSheetPart {
    qsizetype length = 0;
    int closers = 0;
    int rules = 0;
};
StyleSheetPart StyleSheetWithin(const QString& css, int rules, qsizetype chars);

// The elements of a page as the reader nests them, each counted once for every element it stands
// in and once for itself (the elements a rule is matched against for it); within the bounds of
// PageWithinBudget. A tag closes the latest open element of its name, as the reader's does.
qint64 NestedElements(const QString& html);

// The part of a style sheet that fits what the page's sheets have left (taken), added to it.
QString StyleSheetWithinBudget(const QString& css, StyleShare* taken);

// The part of a page's HTML the view lays out: at most kMaxPageImages images (later ones left
// out), tables nested at most kMaxTableDepth deep (deeper ones shown as their cells' content),
// the page's own style sheets within what taken leaves (added to it, with the rules its
// elements leave: kMaxStyleMatches over NestedElements; bounded alike when null), and
// the page cut after kMaxPageElements start tags or kMaxPageText characters, with a line saying
// the rest is not shown. A page within those bounds comes back as it was.
QString PageWithinBudget(const QString& html, StyleShare* taken = nullptr);

}  // namespace ui
