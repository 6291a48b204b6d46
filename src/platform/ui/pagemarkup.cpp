#include "platform/ui/pagemarkup.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace ui {
namespace {

// ---- Reading HTML as the view's reader reads it -----------------------------------------------

// White space the reader skips after "<" (every kind but the paragraph separator).
bool IsSkippedSpace(QChar c) { return c.isSpace() && c != QChar::ParagraphSeparator; }

qsizetype SkipSpace(const QString& s, qsizetype pos) {
    while (pos < s.size() && IsSkippedSpace(s.at(pos))) ++pos;
    return pos;
}

bool At(const QString& s, qsizetype pos, QChar c) { return pos < s.size() && s.at(pos) == c; }

// What a character reference stands for, as far as a page's structure goes: the few named ones
// that are quotes or brackets exactly, numbered ones below 128 exactly, and any other as one
// character that is none of those (the reader's own table holds letters and symbols only).
QString Referenced(QStringView name) {
    static const struct {
        const char* name;
        char text;
    } kNamed[] = {{"amp", '&'}, {"AMP", '&'}, {"lt", '<'},     {"LT", '<'},  {"gt", '>'},
                  {"GT", '>'},  {"quot", '"'}, {"QUOT", '"'}, {"apos", '\''}};
    for (const auto& n : kNamed)
        if (name == QLatin1String(n.name)) return QString(QLatin1Char(n.text));
    if (name.size() > 1 && name.at(0) == QLatin1Char('#')) {
        QStringView digits = name.mid(1);
        int base = 10;
        if (digits.at(0).toLower() == QLatin1Char('x')) {
            digits = digits.mid(1);
            base = 16;
        }
        bool ok = false;
        const uint code = digits.toUInt(&ok, base);
        if (!ok) return {};
        return code < 128 ? QString(QChar(char16_t(code))) : QString(QChar::ReplacementCharacter);
    }
    const bool word = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
    return word ? QString(QChar::ReplacementCharacter) : QString();
}

// A character reference at s[at] == '&': what it stands for and where it ends; end == at when
// the reader takes the "&" for itself (no ";" within nine characters, white space, no such name).
struct Reference {
    QString text;
    qsizetype end;
};

Reference ReadReference(const QString& s, qsizetype at) {
    const qsizetype start = at + 1;
    qsizetype pos = start;
    qsizetype length = 0;
    while (pos < s.size()) {
        const QChar c = s.at(pos++);
        if (c.isSpace() || pos - start > 9) return {QString(), at};
        if (c == QLatin1Char(';')) break;
        ++length;
    }
    const QString text = length > 0 ? Referenced(QStringView(s).mid(start, length)) : QString();
    return text.isEmpty() ? Reference{QString(), at} : Reference{text, pos};
}

// A word of a tag (its name, an attribute or a value) as the reader reads it: in double quotes
// (references resolved), in single quotes, or else up to white space, "<", ">", "/>" or "=".
struct Word {
    QString text;
    qsizetype end;
};

Word ReadWord(const QString& s, qsizetype pos) {
    QString word;
    auto takeReference = [&](qsizetype at) {
        const Reference ref = ReadReference(s, at);
        word += ref.end > at ? ref.text : QStringLiteral("&");
        return std::max(ref.end, at + 1);
    };
    if (At(s, pos, QLatin1Char('"'))) {
        ++pos;
        while (pos < s.size()) {
            const QChar c = s.at(pos);
            if (c == QLatin1Char('"')) return {word, pos + 1};
            if (c == QLatin1Char('&')) {
                pos = takeReference(pos);
                continue;
            }
            word += c;
            ++pos;
        }
        return {word, pos};
    }
    if (At(s, pos, QLatin1Char('\''))) {
        // A quote after a backslash does not end it.
        for (++pos; pos < s.size(); ++pos) {
            if (s.at(pos) == QLatin1Char('\'') && s.at(pos - 1) != QLatin1Char('\\')) return {word, pos + 1};
            word += s.at(pos);
        }
        return {word, pos};
    }
    while (pos < s.size()) {
        const QChar c = s.at(pos);
        if (c == QLatin1Char('>') || (c == QLatin1Char('/') && At(s, pos + 1, QLatin1Char('>'))) || c == QLatin1Char('<')
            || c == QLatin1Char('=') || c.isSpace())
            break;
        if (c == QLatin1Char('&')) {
            pos = takeReference(pos);
            continue;
        }
        word += c;
        ++pos;
    }
    return {word, pos};
}

// Past a tag's attributes: a quoted value may hold ">" or "<".
qsizetype SkipAttributes(const QString& s, qsizetype pos) {
    while (pos < s.size()) {
        pos = SkipSpace(s, pos);
        if (At(s, pos, QLatin1Char('>')) || At(s, pos, QLatin1Char('/'))) break;
        const Word key = ReadWord(s, pos);
        pos = key.end;
        if (key.text.isEmpty()) break;
        pos = SkipSpace(s, pos);
        if (At(s, pos, QLatin1Char('='))) pos = ReadWord(s, SkipSpace(s, pos + 1)).end;
    }
    return pos;
}

qsizetype PastNext(const QString& s, QChar c, qsizetype from) {
    const qsizetype at = s.indexOf(c, from);
    return at < 0 ? s.size() : at + 1;
}

// A tag from its "<": a start tag (an element, named or not: the reader makes one for every
// "<" that starts no other kind), an end tag, or a comment or declaration ("<!...>").
enum class TagKind { Start, End, Other };
struct Tag {
    TagKind kind;
    QString name;  // lower-case
    qsizetype end;  // just after the tag
    bool closed = false;  // a start tag that closes itself ("<span/>")
};

Tag ReadTag(const QString& s, qsizetype lt) {
    qsizetype pos = SkipSpace(s, lt + 1);
    if (At(s, pos, QLatin1Char('!'))) {
        if (QStringView(s).mid(pos + 1, 2) == QLatin1String("--")) {
            const qsizetype close = s.indexOf(QLatin1String("-->"), pos + 3);
            return {TagKind::Other, QString(), close < 0 ? s.size() : close + 3};
        }
        return {TagKind::Other, QString(), PastNext(s, QLatin1Char('>'), pos)};
    }
    if (At(s, pos, QLatin1Char('/'))) {
        const Word name = ReadWord(s, pos + 1);
        return {TagKind::End, name.text.toLower().trimmed(), PastNext(s, QLatin1Char('>'), name.end)};
    }
    const Word name = ReadWord(s, pos);
    pos = name.end;
    if (pos < s.size() && s.at(pos).isSpace()) pos = SkipAttributes(s, pos);
    const qsizetype end = PastNext(s, QLatin1Char('>'), pos);
    return {TagKind::Start, name.text.toLower(), end, QStringView(s).mid(pos, end - pos).contains(QLatin1Char('/'))};
}

// Elements the reader never puts anything in.
bool IsEmptyElement(const Tag& t) {
    static const QStringList empty = {QStringLiteral("img"), QStringLiteral("hr"), QStringLiteral("br"), QStringLiteral("meta")};
    return t.closed || empty.contains(t.name);
}

bool IsTablePart(const QString& name) {
    static const QStringList parts = {QStringLiteral("table"), QStringLiteral("tr"),      QStringLiteral("td"),
                                      QStringLiteral("th"),    QStringLiteral("thead"),   QStringLiteral("tbody"),
                                      QStringLiteral("tfoot"), QStringLiteral("caption"), QStringLiteral("col"),
                                      QStringLiteral("colgroup")};
    return parts.contains(name);
}

// ---- Style sheets -------------------------------------------------------------------------------

// Text with, for each of its characters, where that character ends in the text it was read from.
struct MappedText {
    QString text;
    QList<qsizetype> ends;
    void add(QChar c, qsizetype end) {
        text += c;
        ends << end;
    }
};

bool IsHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// A style sheet as the view's style reader scans it: it first replaces "\" and up to six hex
// digits by the character they name (so "\7d" is a "}"), and leaves any other "\" as it is.
MappedText ResolveCssEscapes(const QString& css) {
    MappedText out;
    out.text.reserve(css.size());
    out.ends.reserve(css.size());
    qsizetype i = 0;
    while (i < css.size()) {
        if (css.at(i) != QLatin1Char('\\')) {
            out.add(css.at(i), i + 1);
            ++i;
            continue;
        }
        qsizetype digits = 0;
        while (i + 1 + digits < css.size() && digits < 7 && IsHexDigit(css.at(i + 1 + digits))) ++digits;
        digits = std::min<qsizetype>(digits, 6);
        bool ok = false;
        const ushort code = digits > 0 ? QStringView(css).mid(i + 1, digits).toUShort(&ok, 16) : 0;
        if (ok) {
            out.add(QChar(code), i + 1 + digits);
            i += 1 + digits;
        } else {
            out.add(QLatin1Char('\\'), i + 1);
            ++i;
        }
    }
    return out;
}

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\f'); }

// Where a comment ("/*" at i) or a string (a quote at i) of a scanned sheet ends: a comment at
// "*/" (unended, before the last character), a string at its quote or before a line break.
qsizetype SkipCommentOrString(const QString& s, qsizetype i) {
    if (s.at(i) == QLatin1Char('/')) {
        const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
        return close >= 0 ? close + 2 : std::max(i + 2, s.size() - 1);
    }
    const QChar quote = s.at(i);
    qsizetype j = i + 1;
    while (j < s.size() && s.at(j) != quote && !IsLineBreak(s.at(j))) j += s.at(j) == QLatin1Char('\\') ? 2 : 1;
    return std::min(j < s.size() && s.at(j) == quote ? j + 1 : j, s.size());
}

// What a sheet's characters can cost: every "{" can open a rule and every "," can add a
// selector to one. Counted wherever they stand (in strings and comments too), so that no way of
// spelling a sheet can hold more rules than are counted.
int RuleMarks(QStringView text) {
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char('{') || c == QLatin1Char(','); }));
}

// The last place after a whole rule (or an "@import ...;") of a scanned sheet that keeps within
// both bounds, with the braces that close the group it is in.
StyleSheetPart LastWholeRule(const MappedText& scanned, int maxRules, qsizetype maxChars) {
    const QString& s = scanned.text;
    StyleSheetPart kept;
    int depth = 0;
    int marks = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if ((c == QLatin1Char('/') && At(s, i + 1, QLatin1Char('*'))) || c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = SkipCommentOrString(s, i);
            marks += RuleMarks(QStringView(s).mid(i, end - i));
            i = end;
            continue;
        }
        if (c == QLatin1Char('\\')) {  // an escaped character is part of a name
            const qsizetype end = std::min(s.size(), i + (i + 1 < s.size() && !IsLineBreak(s.at(i + 1)) ? 2 : 1));
            marks += RuleMarks(QStringView(s).mid(i, end - i));
            i = end;
            continue;
        }
        marks += RuleMarks(QStringView(&c, 1));
        if (marks > maxRules) break;
        if (c == QLatin1Char('{')) ++depth;
        const bool ruleEnds = c == QLatin1Char('}') && depth > 0 && --depth <= 1;
        if (ruleEnds || (c == QLatin1Char(';') && depth == 0)) {
            const qsizetype length = scanned.ends.at(i);
            if (marks > maxRules || length + depth > maxChars) break;
            kept = {length, depth, marks};
        }
        ++i;
    }
    return kept;
}

}  // namespace

qint64 NestedElements(const QString& html) {
    QStringList open;
    qint64 sum = 0;
    int elements = 0;
    qsizetype pos = 0;
    while (pos < std::min(html.size(), kMaxPageText) && elements < kMaxPageElements) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), pos);
        if (lt < 0) break;
        const Tag t = ReadTag(html, lt);
        pos = t.end;
        if (t.kind == TagKind::Start) {
            ++elements;
            sum += open.size() + 1;
            if (!IsEmptyElement(t)) open << t.name;
        } else if (t.kind == TagKind::End) {
            if (const qsizetype at = open.lastIndexOf(t.name); at >= 0) open.resize(at);
        }
    }
    return sum;
}

StyleSheetPart StyleSheetWithin(const QString& css, int maxRules, qsizetype maxChars) {
    if (maxRules < 0 || maxChars <= 0) return {};
    // Nothing past maxChars can be kept: a long sheet is scanned only that far.
    const MappedText scanned = ResolveCssEscapes(css.size() > maxChars ? css.left(maxChars + 1) : css);
    if (const int rules = RuleMarks(scanned.text); css.size() <= maxChars && rules <= maxRules) return {css.size(), 0, rules};
    return LastWholeRule(scanned, maxRules, maxChars);
}

namespace {

// The part of a sheet that fits what the page's sheets have left, added to what they took.
StyleSheetPart TakeStyle(const QString& css, StyleShare* taken) {
    const StyleSheetPart part = StyleSheetWithin(css, taken->maxRules - taken->rules, kMaxStyleText - taken->chars);
    taken->rules += part.rules;
    taken->chars += part.length + part.closers;
    return part;
}

}  // namespace

QString StyleSheetWithinBudget(const QString& css, StyleShare* taken) {
    const StyleSheetPart part = TakeStyle(css, taken);
    return css.left(part.length) + QString(part.closers, QLatin1Char('}'));
}

namespace {

// Copies a page's HTML, tag by tag as the reader takes them, while it is within the bounds.
class PageCopy {
public:
    PageCopy(const QString& html, StyleShare* taken) : html_(html), taken_(taken) {
        out_.reserve(std::min(html.size(), kMaxPageText));
    }

    QString run() {
        qsizetype pos = 0;
        while (pos < html_.size() && !cut_) {
            const qsizetype lt = html_.indexOf(QLatin1Char('<'), pos);
            if (!copy(pos, lt < 0 ? html_.size() : lt) || lt < 0) break;
            pos = tag(lt);
        }
        if (cut_) out_ += QStringLiteral("<p>（页面过长，其余部分没有显示）</p>");
        return out_;
    }

private:
    // Copies html_[from, to) when it fits kMaxPageText, else what fits and cuts the page there.
    bool copy(qsizetype from, qsizetype to, bool whole = false) {
        const qsizetype room = kMaxPageText - out_.size();
        if (to - from > room) {
            if (!whole) out_ += QStringView(html_).mid(from, std::max<qsizetype>(0, room));
            cut_ = true;
            return false;
        }
        out_ += QStringView(html_).mid(from, to - from);
        return true;
    }

    // The tag at lt, copied or left out; where the page goes on.
    qsizetype tag(qsizetype lt) {
        const Tag t = ReadTag(html_, lt);
        if (t.kind == TagKind::Other) {
            copy(lt, t.end, true);  // a comment is copied whole: no cut may fall inside it
            return t.end;
        }
        const bool start = t.kind == TagKind::Start;
        if (start && t.name == QLatin1String("img") && ++images_ > kMaxPageImages) return t.end;
        if (start && ++elements_ > kMaxPageElements) {
            cut_ = true;
            return t.end;
        }
        if (!keepTable(t)) return t.end;
        if (!copy(lt, t.end, true)) return t.end;
        return start && t.name == QLatin1String("style") ? style(t.end) : t.end;
    }

    // Whether a table's tag is kept: tables past kMaxTableDepth lose their own tags.
    bool keepTable(const Tag& t) {
        if (t.name == QLatin1String("table")) {
            const bool start = t.kind == TagKind::Start;
            if (start && (flattened_ > 0 || tableDepth_ >= kMaxTableDepth)) {
                ++flattened_;
                return false;
            }
            if (!start && flattened_ > 0) {
                --flattened_;
                return false;
            }
            tableDepth_ = std::max(0, tableDepth_ + (start ? 1 : -1));
        }
        return flattened_ == 0 || !IsTablePart(t.name);
    }

    // The text of a <style> element starting at from, as the reader gathers it (references
    // resolved, comments left out, up to the next other tag), within what the page's sheets
    // have left; where the page goes on.
    qsizetype style(qsizetype from) {
        MappedText sheet;
        // No more than one character past what any sheet may keep is gathered.
        auto add = [&sheet](QChar c, qsizetype end) {
            if (sheet.text.size() <= kMaxStyleText) sheet.add(c, end);
        };
        qsizetype pos = from;
        while (pos < html_.size()) {
            if (html_.at(pos) == QLatin1Char('<')) {
                const Tag t = ReadTag(html_, pos);
                if (t.kind != TagKind::Other) break;
                pos = t.end;
                continue;
            }
            if (html_.at(pos) == QLatin1Char('&')) {
                if (const Reference ref = ReadReference(html_, pos); ref.end > pos) {
                    for (QChar c : ref.text) add(c, ref.end);
                    pos = ref.end;
                    continue;
                }
            }
            add(html_.at(pos), pos + 1);
            ++pos;
        }
        const StyleSheetPart part = TakeStyle(sheet.text, taken_);
        if (part.length == sheet.text.size() && part.closers == 0) {
            copy(from, pos, true);
        } else if (copy(from, part.length > 0 ? sheet.ends.at(part.length - 1) : from, true)) {
            out_ += QString(part.closers, QLatin1Char('}'));
        }
        return pos;
    }

    const QString& html_;
    StyleShare* taken_;
    QString out_;
    int elements_ = 0;
    int images_ = 0;
    int tableDepth_ = 0;
    int flattened_ = 0;  // tables open past kMaxTableDepth, whose own tags are left out
    bool cut_ = false;
};

}  // namespace

QString PageWithinBudget(const QString& html, StyleShare* taken) {
    StyleShare own;
    StyleShare* share = taken ? taken : &own;
    const qint64 rules = kMaxStyleMatches / std::max<qint64>(1, NestedElements(html));
    share->maxRules = int(std::min<qint64>(share->maxRules, rules));
    return PageCopy(html, share).run();
}

}  // namespace ui
