#pragma once
// The part of a page's HTML the text view is given. The view lays out a paragraph of many
// inline elements, or tables nested deep or padded wide, in time that grows far faster than the
// page; it makes a picture for every element that names one; and it matches every style rule
// against every element at each layout. So a page is read here into a tree by the HTML standard's
// rules (gumbo), only the elements and attributes the view renders are kept, the bounds below are
// counted on that tree, and the view is handed the tree written back: what was counted is what
// the view reads. Style sheets go the same way (pagestyle.h).
#include "platform/ui/pagestyle.h"

#include <QString>

namespace ui {

// What one page lays out: at this machine's pace a paragraph of 2,000 inline elements takes
// about a third of a second, 300 pictures a few milliseconds, tables nested 8 deep some tens.
inline constexpr int kMaxPageElements = 2000;   // elements written
inline constexpr int kMaxPageImages = 300;      // uses of pictures: <img> and backgrounds, each use
// A background picture is made anew for every element that names it, at its full size.
inline constexpr int kMaxPageBackgrounds = 16;
inline constexpr int kMaxTableDepth = 8;        // tables inside tables
// Cells of the page's tables as the view makes them: every row padded to the table's widest.
inline constexpr int kMaxPageCells = 10000;
inline constexpr int kMaxCellSpan = 1000;       // a cell's colspan, as the HTML standard bounds it
inline constexpr qsizetype kMaxPageText = 512 * 1024;  // characters of the page written back
// Characters of the source that are read: what is left out (pictures past the bound, scripts)
// may take more of it than what is kept.
inline constexpr qsizetype kMaxPageSource = 4 * kMaxPageText;
// Start tags of the source that are read at all, of elements that can hold others: only
// kMaxPageElements are kept, and the parser's own work and depth grow with the elements left open.
inline constexpr int kMaxSourceTags = 4 * kMaxPageElements;

// What the page written back holds, as counted on the tree.
struct PageCounts {
    int elements = 0;
    int cells = 0;        // rows × columns of every table kept
    int pictureUses = 0;  // <img> elements and background pictures, each use
    int backgrounds = 0;  // background pictures, each use
    qint64 nested = 0;    // every element once for each element it stands in, and once for itself
    qint64 nestedSquared = 0;  // every element that count squared
    bool cut = false;     // the page was cut, with a line saying so
};

// The page's HTML as the view is given it: read by the HTML standard's rules; elements the view
// does not show left out (scripts, forms, frames and the like with their content; unknown ones
// give their content); at most kMaxPageImages pictures and kMaxPageBackgrounds backgrounds
// (later ones left out), tables nested at most kMaxTableDepth deep and of at most kMaxPageCells
// cells (the rest shown as their cells' content), a line break between two Chinese characters
// taken out (it is no space in Chinese text); the page's own style sheets within what taken
// leaves (added to it, with what a selector costs on its elements; bounded alike when null); the page cut after kMaxPageElements elements or
// kMaxPageText characters, with a line saying the rest is not shown.
QString PageWithinBudget(const QString& html, StyleShare* taken = nullptr, PageCounts* counts = nullptr);

}  // namespace ui
