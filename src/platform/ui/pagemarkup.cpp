#include "platform/ui/pagemarkup.h"

#include <gumbo.h>

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace ui {
namespace {

const QString kCutNote = QStringLiteral("<p>（页面过长，其余部分没有显示）</p>");

// ---- Text ------------------------------------------------------------------------------------

QString Escaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('&')) {
            out += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('<')) {
            out += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
        } else if (c == QLatin1Char('"')) {
            out += QStringLiteral("&quot;");
        } else if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) {
            out += QLatin1Char(' ');  // no control character reaches the view
        } else {
            out += c;
        }
    }
    return out;
}

// Characters of East Asian wide scripts (Han, kana, their punctuation and full-width forms),
// between which a line break of the source is no space.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

char32_t PointBefore(QStringView s, qsizetype end) {
    if (end <= 0) return 0;
    const QChar low = s.at(end - 1);
    if (low.isLowSurrogate() && end >= 2 && s.at(end - 2).isHighSurrogate()) return QChar::surrogateToUcs4(s.at(end - 2), low);
    return low.unicode();
}

char32_t PointAt(QStringView s, qsizetype at) {
    if (at >= s.size()) return 0;
    const QChar high = s.at(at);
    if (high.isHighSurrogate() && at + 1 < s.size() && s.at(at + 1).isLowSurrogate()) return QChar::surrogateToUcs4(high, s.at(at + 1));
    return high.unicode();
}

bool IsHtmlSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// Text with every run of white space that holds a line break and stands between two wide
// characters taken out; before is the character written just before the text.
QString WithoutBreaksBetweenWide(QStringView text, char32_t before) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!IsHtmlSpace(text.at(i))) {
            out += text.at(i++);
            continue;
        }
        const qsizetype start = i;
        bool lineBreak = false;
        for (; i < text.size() && IsHtmlSpace(text.at(i)); ++i) lineBreak = lineBreak || text.at(i) == QLatin1Char('\n');
        const char32_t previous = start > 0 ? PointBefore(text, start) : before;
        if (lineBreak && IsWide(previous) && IsWide(PointAt(text, i))) continue;
        out += text.mid(start, i - start);
    }
    return out;
}

// ---- Elements and attributes -------------------------------------------------------------------

enum class Keep { Element, AsDiv, Content, Nothing };

// What is kept of an element: itself (the view renders it), a division (a block the view does
// not know), its content only, or nothing (scripts, forms, frames, embedded documents).
Keep KeepOf(const QString& tag) {
    static const QSet<QString> kElements = {
        QStringLiteral("a"),    QStringLiteral("address"), QStringLiteral("b"),      QStringLiteral("big"),
        QStringLiteral("blockquote"), QStringLiteral("br"), QStringLiteral("center"), QStringLiteral("cite"),
        QStringLiteral("code"), QStringLiteral("dd"),      QStringLiteral("dfn"),    QStringLiteral("div"),
        QStringLiteral("dl"),   QStringLiteral("dt"),      QStringLiteral("em"),     QStringLiteral("font"),
        QStringLiteral("h1"),   QStringLiteral("h2"),      QStringLiteral("h3"),     QStringLiteral("h4"),
        QStringLiteral("h5"),   QStringLiteral("h6"),      QStringLiteral("hr"),     QStringLiteral("i"),
        QStringLiteral("img"),  QStringLiteral("kbd"),     QStringLiteral("li"),     QStringLiteral("nobr"),
        QStringLiteral("ol"),   QStringLiteral("p"),       QStringLiteral("pre"),    QStringLiteral("s"),
        QStringLiteral("samp"), QStringLiteral("small"),   QStringLiteral("span"),   QStringLiteral("strike"),
        QStringLiteral("strong"), QStringLiteral("sub"),   QStringLiteral("sup"),    QStringLiteral("tt"),
        QStringLiteral("u"),    QStringLiteral("ul"),      QStringLiteral("var")};
    static const QSet<QString> kDivisions = {
        QStringLiteral("article"), QStringLiteral("aside"),  QStringLiteral("footer"),  QStringLiteral("header"),
        QStringLiteral("main"),    QStringLiteral("nav"),    QStringLiteral("section"), QStringLiteral("figure"),
        QStringLiteral("figcaption"), QStringLiteral("details"), QStringLiteral("summary"), QStringLiteral("fieldset"),
        QStringLiteral("form"),    QStringLiteral("hgroup"), QStringLiteral("legend"),  QStringLiteral("caption")};
    static const QSet<QString> kNothing = {
        QStringLiteral("script"), QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("iframe"),
        QStringLiteral("object"), QStringLiteral("embed"),    QStringLiteral("applet"),   QStringLiteral("canvas"),
        QStringLiteral("audio"),  QStringLiteral("video"),    QStringLiteral("select"),   QStringLiteral("textarea"),
        QStringLiteral("input"),  QStringLiteral("frameset"), QStringLiteral("frame"),    QStringLiteral("noframes"),
        QStringLiteral("noembed"), QStringLiteral("xmp"),     QStringLiteral("plaintext"), QStringLiteral("meta"),
        QStringLiteral("base"),   QStringLiteral("map"),      QStringLiteral("area"),     QStringLiteral("param"),
        QStringLiteral("source"), QStringLiteral("track"),    QStringLiteral("col"),      QStringLiteral("colgroup"),
        QStringLiteral("head"),   QStringLiteral("style"),    QStringLiteral("link"),     QStringLiteral("title"),
        QStringLiteral("svg"),    QStringLiteral("math"),     QStringLiteral("datalist"), QStringLiteral("keygen")};
    if (kElements.contains(tag)) return Keep::Element;
    if (kDivisions.contains(tag)) return Keep::AsDiv;
    if (kNothing.contains(tag)) return Keep::Nothing;
    return Keep::Content;
}

bool IsVoid(const QString& tag) {
    return tag == QLatin1String("br") || tag == QLatin1String("hr") || tag == QLatin1String("img");
}

// The attributes the view reads on an element, by name; style and background are taken apart.
bool KeptAttribute(const QString& tag, const QString& name) {
    static const QSet<QString> kEverywhere = {QStringLiteral("class"), QStringLiteral("id"), QStringLiteral("align"),
                                              QStringLiteral("dir")};
    if (kEverywhere.contains(name)) return true;
    static const QHash<QString, QSet<QString>> kByTag = {
        {QStringLiteral("a"), {QStringLiteral("href"), QStringLiteral("name")}},
        {QStringLiteral("img"), {QStringLiteral("src"), QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("alt")}},
        {QStringLiteral("font"), {QStringLiteral("color"), QStringLiteral("size"), QStringLiteral("face")}},
        {QStringLiteral("table"),
         {QStringLiteral("border"), QStringLiteral("bgcolor"), QStringLiteral("cellspacing"), QStringLiteral("cellpadding"),
          QStringLiteral("width"), QStringLiteral("height")}},
        {QStringLiteral("tr"), {QStringLiteral("bgcolor"), QStringLiteral("valign")}},
        {QStringLiteral("td"),
         {QStringLiteral("bgcolor"), QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("valign"),
          QStringLiteral("nowrap")}},
        {QStringLiteral("th"),
         {QStringLiteral("bgcolor"), QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("valign"),
          QStringLiteral("nowrap")}},
        {QStringLiteral("ol"), {QStringLiteral("type"), QStringLiteral("start")}},
        {QStringLiteral("ul"), {QStringLiteral("type")}},
        {QStringLiteral("hr"), {QStringLiteral("width")}},
        {QStringLiteral("body"), {QStringLiteral("bgcolor"), QStringLiteral("text")}},
    };
    const auto names = kByTag.constFind(tag);
    return names != kByTag.cend() && names->contains(name);
}

bool TakesBackground(const QString& tag) {
    return tag == QLatin1String("body") || tag == QLatin1String("table") || tag == QLatin1String("td") ||
           tag == QLatin1String("th") || tag == QLatin1String("tr");
}

QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }
QString Utf8(const GumboStringPiece& piece) { return QString::fromUtf8(piece.data, qsizetype(piece.length)); }

QString TagOf(const GumboElement& e) {
    if (e.tag != GUMBO_TAG_UNKNOWN) return Utf8(gumbo_normalized_tagname(e.tag));
    GumboStringPiece name = e.original_tag;
    gumbo_tag_from_original_text(&name);
    return Utf8(name).toLower();
}

QString AttributeOf(const GumboElement& e, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
    return a ? Utf8(a->value) : QString();
}

int SpanOf(const GumboElement& e, const char* name, int most) {
    bool ok = false;
    const int span = AttributeOf(e, name).trimmed().toInt(&ok);
    return ok ? std::clamp(span, 1, std::max(1, most)) : 1;
}

QList<const GumboNode*> ChildElements(const GumboNode* node, GumboTag tag) {
    QList<const GumboNode*> found;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == tag) found << child;
    }
    return found;
}

QList<const GumboNode*> Cells(const GumboNode* row) {
    QList<const GumboNode*> cells;
    const GumboVector& children = row->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && (child->v.element.tag == GUMBO_TAG_TD || child->v.element.tag == GUMBO_TAG_TH))
            cells << child;
    }
    return cells;
}

// A table's rows in the order they show: its own and those of its head, bodies and foot.
QList<const GumboNode*> Rows(const GumboNode* table) {
    QList<const GumboNode*> rows;
    const GumboVector& children = table->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT) continue;
        const GumboTag tag = child->v.element.tag;
        if (tag == GUMBO_TAG_TR) rows << child;
        if (tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_TFOOT) rows << ChildElements(child, GUMBO_TAG_TR);
    }
    return rows;
}

// How many of a table's rows the view lays out within room cells, and its columns then: the
// view pads every row to the widest and places a cell after those of the rows above that span
// into its row.
struct TableShape {
    int rows = 0;
    int columns = 0;
};

TableShape ShapeWithin(const QList<const GumboNode*>& rows, int room) {
    TableShape shape;
    QList<int> spanning;  // for each column, the rows a cell above still takes
    for (int r = 0; r < rows.size(); ++r) {
        int column = 0;
        for (const GumboNode* cell : Cells(rows.at(r))) {
            while (column < spanning.size() && spanning.at(column) > 0) ++column;
            const int span = SpanOf(cell->v.element, "colspan", kMaxCellSpan);
            const int down = SpanOf(cell->v.element, "rowspan", int(rows.size()) - r);
            if (column + span > room) return shape;
            if (spanning.size() < column + span) spanning.resize(column + span);
            for (int k = column; k < column + span; ++k) spanning[k] = down;
            column += span;
        }
        const int columns = std::max({shape.columns, column, int(spanning.size())});
        if (qint64(r + 1) * columns > room) return shape;
        shape = {r + 1, columns};
        for (int& left : spanning) left = std::max(0, left - 1);
    }
    return shape;
}

// ---- The page written back ---------------------------------------------------------------------

class PageWriter {
public:
    explicit PageWriter(StyleShare* share) : share_(share) {}

    QString run(const QString& html) {
        const QByteArray source = SourceWithinBounds(html).toUtf8();
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;  // errors are not read, and each one copies the open elements
        std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
            gumbo_parse_with_options(&options, source.constData(), size_t(source.size())),
            [](GumboOutput* o) { gumbo_destroy_output(&kGumboDefaultOptions, o); });
        if (output && output->root) node(output->root, 0, 0, false);
        counts_.cut = counts_.cut || sourceCut_;
        if (counts_.cut) body_ += kCutNote;
        share_->simpleCost = std::max(share_->simpleCost, counts_.nested);
        share_->combinedCost = std::max(share_->combinedCost, counts_.nestedSquared);
        QString page = QStringLiteral("<html><head>");
        if (!title_.isEmpty()) page += QStringLiteral("<title>") + Escaped(title_) + QStringLiteral("</title>");
        for (const HeadItem& item : std::as_const(head_)) {
            if (item.isLink) {
                page += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + Escaped(item.text) + QStringLiteral("\">");
            } else if (const QString css = StyleSheetWithinBudget(item.text, share_); !css.isEmpty()) {
                page += QStringLiteral("<style>\n") + css + QStringLiteral("</style>");
            }
        }
        return page + QStringLiteral("</head><body") + bodyAttributes_ + QLatin1Char('>') + body_ + QStringLiteral("</body></html>");
    }

    PageCounts counts() const { return counts_; }

private:
    struct HeadItem {
        bool isLink;
        QString text;  // a style element's sheet, or a linked sheet's address
    };

    // The source as far as it is read: kMaxPageSource characters and kMaxSourceTags start tags of
    // elements that can hold others (an <img> or <br> leaves nothing open).
    QString SourceWithinBounds(const QString& html) {
        static const QSet<QString> kVoid = {
            QStringLiteral("img"),   QStringLiteral("br"),    QStringLiteral("hr"),    QStringLiteral("meta"),
            QStringLiteral("input"), QStringLiteral("link"),  QStringLiteral("area"),  QStringLiteral("base"),
            QStringLiteral("col"),   QStringLiteral("embed"), QStringLiteral("param"), QStringLiteral("source"),
            QStringLiteral("track"), QStringLiteral("wbr")};
        qsizetype end = std::min(html.size(), kMaxPageSource);
        int tags = 0;
        auto isLetter = [](QChar c) { return ((c.unicode() | 0x20) >= 'a' && (c.unicode() | 0x20) <= 'z'); };
        for (qsizetype i = 0; i + 1 < end; ++i) {
            if (html.at(i) != QLatin1Char('<') || !isLetter(html.at(i + 1))) continue;
            qsizetype j = i + 1;
            while (j < end && j - i <= 8 && (isLetter(html.at(j)) || html.at(j).isDigit())) ++j;
            if (kVoid.contains(html.mid(i + 1, j - i - 1).toLower())) continue;
            if (++tags > kMaxSourceTags) {
                end = i;
                break;
            }
        }
        sourceCut_ = end < html.size();
        return html.left(end);
    }

    bool full() const { return counts_.cut; }

    // One more element written at depth (the elements it stands in); false, with the page cut,
    // when the page holds its last.
    bool countElement(int depth) {
        if (full()) return false;
        if (counts_.elements >= kMaxPageElements) {
            counts_.cut = true;
            return false;
        }
        ++counts_.elements;
        counts_.nested += depth + 1;
        counts_.nestedSquared += qint64(depth + 1) * (depth + 1);
        return true;
    }

    // Text written within kMaxPageText; the page cut where it does not fit.
    void write(const QString& text) {
        if (full()) return;
        const qsizetype room = kMaxPageText - body_.size();
        if (text.size() > room) {
            counts_.cut = true;
            return;
        }
        body_ += text;
    }

    void text(const GumboNode* n, bool pre) {
        const QString raw = Utf8(n->v.text.text);
        const QString kept = pre ? raw : WithoutBreaksBetweenWide(raw, lastText_);
        if (kept.isEmpty()) return;
        lastText_ = PointBefore(kept, kept.size());
        // Text that does not fit is written as far as it fits: the page is cut inside it.
        const QString escaped = Escaped(kept);
        const qsizetype room = kMaxPageText - body_.size();
        if (!full() && escaped.size() > room) {
            qsizetype end = std::max<qsizetype>(0, room);
            const qsizetype amp = escaped.lastIndexOf(QLatin1Char('&'), end - 1);
            if (amp >= 0 && escaped.indexOf(QLatin1Char(';'), amp) >= end) end = amp;  // no reference cut in two
            if (end > 0 && escaped.at(end - 1).isHighSurrogate()) --end;
            body_ += QStringView(escaped).left(end);
        }
        write(escaped);
    }

    void children(const GumboNode* n, int depth, int tables, bool pre) {
        const GumboVector& list = n->type == GUMBO_NODE_DOCUMENT ? n->v.document.children : n->v.element.children;
        for (unsigned i = 0; i < list.length && !full(); ++i) node(static_cast<const GumboNode*>(list.data[i]), depth, tables, pre);
    }

    void node(const GumboNode* n, int depth, int tables, bool pre) {
        switch (n->type) {
        case GUMBO_NODE_DOCUMENT:
            children(n, depth, tables, pre);
            return;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            text(n, pre);
            return;
        case GUMBO_NODE_ELEMENT:
            element(n, depth, tables, pre);
            return;
        default:
            return;  // comments; templates are left out with their content
        }
    }

    QString textOf(const GumboNode* n) const {
        QString out;
        const GumboVector& list = n->v.element.children;
        for (unsigned i = 0; i < list.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(list.data[i]);
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE || child->type == GUMBO_NODE_CDATA)
                out += Utf8(child->v.text.text);
        }
        return out;
    }

    void element(const GumboNode* n, int depth, int tables, bool pre) {
        const GumboElement& e = n->v.element;
        if (e.tag_namespace != GUMBO_NAMESPACE_HTML) return;  // pictures drawn in SVG, formulas in MathML
        const QString tag = TagOf(e);
        if (tag == QLatin1String("html") || tag == QLatin1String("head")) {
            children(n, depth, tables, pre);
            return;
        }
        if (tag == QLatin1String("body")) {
            bodyAttributes_ = attributes(e, tag);
            children(n, depth, tables, pre);
            return;
        }
        if (tag == QLatin1String("title")) {
            if (title_.isEmpty()) title_ = textOf(n).simplified().left(256);
            return;
        }
        if (tag == QLatin1String("style")) {
            if (countElement(depth)) head_ << HeadItem{false, textOf(n)};
            return;
        }
        if (tag == QLatin1String("link")) {
            const QString href = AttributeOf(e, "href");
            if (AttributeOf(e, "rel").split(QLatin1Char(' ')).contains(QStringLiteral("stylesheet"), Qt::CaseInsensitive) &&
                !href.isEmpty() && href.size() <= 2048 && countElement(depth))
                head_ << HeadItem{true, href};
            return;
        }
        if (tag == QLatin1String("table")) {
            table(n, depth, tables, pre);
            return;
        }
        if (tag == QLatin1String("img") && counts_.pictureUses >= kMaxPageImages) return;
        const Keep keep = KeepOf(tag);
        if (keep == Keep::Nothing) return;
        if (keep == Keep::Content) {
            children(n, depth, tables, pre);
            return;
        }
        const QString written = keep == Keep::AsDiv ? QStringLiteral("div") : tag;
        const QString kept = attributes(e, tag);  // counts the pictures it keeps
        if (!countElement(depth)) return;
        if (tag == QLatin1String("img")) ++counts_.pictureUses;
        write(QLatin1Char('<') + written + kept + QLatin1Char('>'));
        if (IsVoid(written)) return;
        children(n, depth + 1, tables, pre || tag == QLatin1String("pre"));
        closeTag(written);
    }

    // An end tag is written even when the page was cut inside the element, so that what the
    // view reads is well formed.
    void closeTag(const QString& tag) { body_ += QStringLiteral("</") + tag + QLatin1Char('>'); }

    // A table of at most kMaxTableDepth tables around it and of the cells left: its rows that
    // fit, the rest (or all of it) shown as its cells' content.
    void table(const GumboNode* n, int depth, int tables, bool pre) {
        const QList<const GumboNode*> rows = Rows(n);
        TableShape shape;
        if (tables < kMaxTableDepth) shape = ShapeWithin(rows, kMaxPageCells - counts_.cells);
        for (const GumboNode* caption : ChildElements(n, GUMBO_TAG_CAPTION)) {
            if (!countElement(depth)) return;
            write(QStringLiteral("<div align=\"center\">"));
            children(caption, depth + 1, tables, pre);
            closeTag(QStringLiteral("div"));
        }
        if (shape.rows > 0 && countElement(depth)) {
            counts_.cells += shape.rows * shape.columns;
            write(QStringLiteral("<table") + attributes(n->v.element, QStringLiteral("table")) + QLatin1Char('>'));
            for (int r = 0; r < shape.rows && !full(); ++r) {
                if (!countElement(depth + 1)) break;
                write(QStringLiteral("<tr") + attributes(rows.at(r)->v.element, QStringLiteral("tr")) + QLatin1Char('>'));
                for (const GumboNode* cell : Cells(rows.at(r))) {
                    const QString tag = cell->v.element.tag == GUMBO_TAG_TH ? QStringLiteral("th") : QStringLiteral("td");
                    QString kept = attributes(cell->v.element, tag);
                    const int span = SpanOf(cell->v.element, "colspan", kMaxCellSpan);
                    const int down = SpanOf(cell->v.element, "rowspan", shape.rows - r);
                    if (span > 1) kept += QStringLiteral(" colspan=\"%1\"").arg(span);
                    if (down > 1) kept += QStringLiteral(" rowspan=\"%1\"").arg(down);
                    if (!countElement(depth + 2)) break;
                    write(QLatin1Char('<') + tag + kept + QLatin1Char('>'));
                    children(cell, depth + 3, tables + 1, pre);
                    closeTag(tag);
                }
                closeTag(QStringLiteral("tr"));
            }
            closeTag(QStringLiteral("table"));
        }
        // Rows past what the table may hold: their cells' content, one after another.
        for (qsizetype r = shape.rows; r < rows.size() && !full(); ++r) {
            for (const GumboNode* cell : Cells(rows.at(r))) {
                children(cell, depth, tables, pre);
                write(QStringLiteral(" "));
            }
        }
    }

    // The attributes kept of an element, written back; picture uses counted.
    QString attributes(const GumboElement& e, const QString& tag) {
        QString out;
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
            const QString name = Utf8(a->name).toLower();
            QString value = Utf8(a->value);
            if (name == QLatin1String("style")) {
                value = style(value);
            } else if (name == QLatin1String("background")) {
                if (!TakesBackground(tag) || value.trimmed().isEmpty() || !takeBackground()) continue;
            } else if (!KeptAttribute(tag, name) || value.size() > 2048) {
                continue;
            }
            if (name == QLatin1String("style") && value.isEmpty()) continue;
            out += QLatin1Char(' ') + name + QStringLiteral("=\"") + Escaped(value) + QLatin1Char('"');
        }
        return out;
    }

    bool takeBackground() {
        if (counts_.pictureUses >= kMaxPageImages || counts_.backgrounds >= kMaxPageBackgrounds) return false;
        ++counts_.pictureUses;
        ++counts_.backgrounds;
        return true;
    }

    // A style attribute's kept declarations; the pictures it names kept while they fit.
    QString style(const QString& declarations) {
        QStringList pictures;
        QString kept = StyleDeclarationsKept(declarations, &pictures);
        if (pictures.isEmpty()) return kept;
        const int left = std::min(kMaxPageImages - counts_.pictureUses, kMaxPageBackgrounds - counts_.backgrounds);
        if (pictures.size() > left) return StyleDeclarationsKept(declarations, nullptr);
        counts_.pictureUses += int(pictures.size());
        counts_.backgrounds += int(pictures.size());
        return kept;
    }

    StyleShare* share_;
    PageCounts counts_;
    QList<HeadItem> head_;
    QString title_;
    QString bodyAttributes_;
    QString body_;
    char32_t lastText_ = 0;
    bool sourceCut_ = false;  // the source was read only in part
};

}  // namespace

QString PageWithinBudget(const QString& html, StyleShare* taken, PageCounts* counts) {
    StyleShare own;
    PageWriter writer(taken ? taken : &own);
    const QString page = writer.run(html);
    if (counts) *counts = writer.counts();
    return page;
}

}  // namespace ui
