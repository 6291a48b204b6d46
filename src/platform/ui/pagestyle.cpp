#include "platform/ui/pagestyle.h"

#include <QList>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// ---- Tokens, as CSS tokenizes a sheet ------------------------------------------------------------

enum class Tok {
    Ident, Function, AtKeyword, Hash, String, BadString, Url, BadUrl, Delim, Number, Percentage, Dimension,
    Whitespace, Colon, Semicolon, Comma, LBracket, RBracket, LParen, RParen, LBrace, RBrace, CDO, CDC, End
};

struct Token {
    Tok type = Tok::End;
    QString text;   // the name, the string's or url's value, a delimiter, a number as written
    QString unit;   // a dimension's unit
    bool id = false;  // a hash that is a name (an id selector)
};

bool IsNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80; }
bool IsName(QChar c) { return IsNameStart(c) || c.isDigit() || c == QLatin1Char('-'); }
bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool IsHex(QChar c) { return IsDigit(c) || (c.toLower().unicode() >= 'a' && c.toLower().unicode() <= 'f'); }
bool IsSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

class Tokenizer {
public:
    explicit Tokenizer(const QString& css) {
        // Preprocessing: line breaks made one, NUL a replacement character.
        s_.reserve(css.size());
        for (qsizetype i = 0; i < css.size(); ++i) {
            QChar c = css.at(i);
            if (c == QLatin1Char('\r')) {
                if (i + 1 < css.size() && css.at(i + 1) == QLatin1Char('\n')) ++i;
                c = QLatin1Char('\n');
            } else if (c == QLatin1Char('\f')) {
                c = QLatin1Char('\n');
            } else if (c.isNull()) {
                c = QChar::ReplacementCharacter;
            }
            s_ += c;
        }
    }

    Token next() {
        skipComments();
        if (pos_ >= s_.size()) return {Tok::End, {}, {}};
        const QChar c = s_.at(pos_);
        if (IsSpace(c)) {
            while (pos_ < s_.size() && IsSpace(s_.at(pos_))) ++pos_;
            return {Tok::Whitespace, QStringLiteral(" "), {}};
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) return string(c);
        if (c == QLatin1Char('#')) {
            ++pos_;
            if (pos_ < s_.size() && (IsName(s_.at(pos_)) || validEscape(pos_))) {
                Token t{Tok::Hash, {}, {}};
                t.id = startsIdent(pos_);
                t.text = name();
                return t;
            }
            return {Tok::Delim, QStringLiteral("#"), {}};
        }
        if (c == QLatin1Char('(')) return single(Tok::LParen);
        if (c == QLatin1Char(')')) return single(Tok::RParen);
        if (c == QLatin1Char('[')) return single(Tok::LBracket);
        if (c == QLatin1Char(']')) return single(Tok::RBracket);
        if (c == QLatin1Char('{')) return single(Tok::LBrace);
        if (c == QLatin1Char('}')) return single(Tok::RBrace);
        if (c == QLatin1Char(',')) return single(Tok::Comma);
        if (c == QLatin1Char(':')) return single(Tok::Colon);
        if (c == QLatin1Char(';')) return single(Tok::Semicolon);
        if (startsNumber(pos_)) return numeric();
        if (c == QLatin1Char('-') && QStringView(s_).mid(pos_, 3) == QLatin1String("-->")) {
            pos_ += 3;
            return {Tok::CDC, {}, {}};
        }
        if (c == QLatin1Char('<') && QStringView(s_).mid(pos_, 4) == QLatin1String("<!--")) {
            pos_ += 4;
            return {Tok::CDO, {}, {}};
        }
        if (startsIdent(pos_)) return identLike();
        if (c == QLatin1Char('@')) {
            ++pos_;
            if (startsIdent(pos_)) return {Tok::AtKeyword, name(), {}};
            return {Tok::Delim, QStringLiteral("@"), {}};
        }
        ++pos_;
        return {Tok::Delim, QString(c), {}};
    }

private:
    QChar at(qsizetype i) const { return i < s_.size() ? s_.at(i) : QChar(); }
    Token single(Tok type) {
        ++pos_;
        return {type, {}, {}};
    }
    void skipComments() {
        while (QStringView(s_).mid(pos_, 2) == QLatin1String("/*")) {
            const qsizetype close = s_.indexOf(QLatin1String("*/"), pos_ + 2);
            pos_ = close < 0 ? s_.size() : close + 2;
        }
    }
    bool validEscape(qsizetype i) const { return at(i) == QLatin1Char('\\') && at(i + 1) != QLatin1Char('\n') && i + 1 < s_.size(); }
    bool startsIdent(qsizetype i) const {
        const QChar c = at(i);
        if (c == QLatin1Char('-'))
            return IsNameStart(at(i + 1)) || at(i + 1) == QLatin1Char('-') || validEscape(i + 1);
        return (i < s_.size() && IsNameStart(c)) || validEscape(i);
    }
    bool startsNumber(qsizetype i) const {
        QChar c = at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) c = at(++i);
        if (IsDigit(c)) return true;
        return c == QLatin1Char('.') && IsDigit(at(i + 1));
    }
    // An escape after its "\": a code point of up to six hex digits, or the character itself.
    QString escape() {
        if (pos_ >= s_.size()) return QString(QChar::ReplacementCharacter);
        if (!IsHex(s_.at(pos_))) return QString(s_.at(pos_++));
        uint code = 0;
        for (int n = 0; n < 6 && pos_ < s_.size() && IsHex(s_.at(pos_)); ++n) code = code * 16 + uint(QString(s_.at(pos_++)).toUInt(nullptr, 16));
        if (pos_ < s_.size() && IsSpace(s_.at(pos_))) ++pos_;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return QString(QChar::ReplacementCharacter);
        const char32_t point = code;
        return QString::fromUcs4(&point, 1);
    }
    QString name() {
        QString out;
        while (pos_ < s_.size()) {
            if (IsName(s_.at(pos_))) {
                out += s_.at(pos_++);
            } else if (validEscape(pos_)) {
                ++pos_;
                out += escape();
            } else {
                break;
            }
        }
        return out;
    }
    Token string(QChar quote) {
        ++pos_;
        QString out;
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_);
            if (c == quote) {
                ++pos_;
                return {Tok::String, out, {}};
            }
            if (c == QLatin1Char('\n')) return {Tok::BadString, {}, {}};
            if (c == QLatin1Char('\\')) {
                ++pos_;
                if (pos_ >= s_.size()) break;
                if (s_.at(pos_) == QLatin1Char('\n')) {
                    ++pos_;
                    continue;
                }
                out += escape();
                continue;
            }
            out += c;
            ++pos_;
        }
        return {Tok::String, out, {}};
    }
    Token numeric() {
        const qsizetype start = pos_;
        if (at(pos_) == QLatin1Char('+') || at(pos_) == QLatin1Char('-')) ++pos_;
        while (IsDigit(at(pos_))) ++pos_;
        if (at(pos_) == QLatin1Char('.') && IsDigit(at(pos_ + 1))) {
            ++pos_;
            while (IsDigit(at(pos_))) ++pos_;
        }
        if (at(pos_).toLower() == QLatin1Char('e')) {
            qsizetype e = pos_ + 1;
            if (at(e) == QLatin1Char('+') || at(e) == QLatin1Char('-')) ++e;
            if (IsDigit(at(e))) {
                pos_ = e;
                while (IsDigit(at(pos_))) ++pos_;
            }
        }
        const QString number = s_.mid(start, pos_ - start);
        if (startsIdent(pos_)) return {Tok::Dimension, number, name()};
        if (at(pos_) == QLatin1Char('%')) {
            ++pos_;
            return {Tok::Percentage, number, {}};
        }
        return {Tok::Number, number, {}};
    }
    Token identLike() {
        const QString word = name();
        if (at(pos_) != QLatin1Char('(')) return {Tok::Ident, word, {}};
        ++pos_;
        if (word.compare(QLatin1String("url"), Qt::CaseInsensitive) != 0) return {Tok::Function, word, {}};
        while (IsSpace(at(pos_))) ++pos_;
        if (at(pos_) == QLatin1Char('"') || at(pos_) == QLatin1Char('\'')) return {Tok::Function, word, {}};
        return url();
    }
    Token url() {
        QString out;
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_);
            if (c == QLatin1Char(')')) {
                ++pos_;
                return {Tok::Url, out, {}};
            }
            if (IsSpace(c)) {
                while (IsSpace(at(pos_))) ++pos_;
                if (at(pos_) == QLatin1Char(')') || pos_ >= s_.size()) continue;
                return badUrl();
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('(')) return badUrl();
            if (c == QLatin1Char('\\')) {
                if (!validEscape(pos_)) return badUrl();
                ++pos_;
                out += escape();
                continue;
            }
            out += c;
            ++pos_;
        }
        return {Tok::Url, out, {}};
    }
    Token badUrl() {
        while (pos_ < s_.size() && s_.at(pos_) != QLatin1Char(')')) pos_ += validEscape(pos_) ? 2 : 1;
        if (pos_ < s_.size()) ++pos_;
        return {Tok::BadUrl, {}, {}};
    }

    QString s_;
    qsizetype pos_ = 0;
};

// ---- Rules, as CSS parses the tokens ---------------------------------------------------------------

using Tokens = QList<Token>;

// A rule of the sheet: an at-rule or a qualified rule, its prelude and its block (if any).
struct Rule {
    bool at = false;
    QString name;  // an at-rule's
    Tokens prelude;
    bool hasBlock = false;
    Tokens block;
};

class RuleReader {
public:
    explicit RuleReader(const QString& css) : tokens_(css) { advance(); }

    bool atEnd() const { return current_.type == Tok::End; }

    // The next rule at the top level of a sheet or of a group's block; false at the end.
    bool next(Rule* rule) {
        while (!atEnd()) {
            const Tok t = current_.type;
            if (t == Tok::Whitespace || t == Tok::CDO || t == Tok::CDC) {
                advance();
                continue;
            }
            *rule = Rule();
            if (t == Tok::AtKeyword) {
                rule->at = true;
                rule->name = current_.text.toLower();
                advance();
                readPrelude(rule, true);
                return true;
            }
            readPrelude(rule, false);
            if (rule->hasBlock) return true;  // a qualified rule without a block is a parse error, dropped
        }
        return false;
    }

    // The rules of a block's tokens.
    static QList<Rule> RulesOf(const Tokens& block) {
        RuleReader reader(block);
        QList<Rule> rules;
        Rule rule;
        while (reader.next(&rule)) rules << rule;
        return rules;
    }

private:
    explicit RuleReader(const Tokens& tokens) : list_(&tokens) { advance(); }

    void advance() {
        if (list_) {
            current_ = index_ < list_->size() ? list_->at(index_++) : Token{Tok::End, {}, {}};
        } else {
            current_ = tokens_.next();
        }
    }

    // A component value: a token, or a block or function with everything up to its end.
    void take(Tokens* into) {
        const Tok open = current_.type;
        Tok close = Tok::End;
        if (open == Tok::LBrace) close = Tok::RBrace;
        if (open == Tok::LBracket) close = Tok::RBracket;
        if (open == Tok::LParen || open == Tok::Function) close = Tok::RParen;
        if (into) into->append(current_);
        advance();
        if (close == Tok::End) return;
        while (!atEnd() && current_.type != close) take(into);
        if (!atEnd()) {
            if (into) into->append(current_);
            advance();
        }
    }

    void readPrelude(Rule* rule, bool at) {
        while (!atEnd()) {
            if (at && current_.type == Tok::Semicolon) {
                advance();
                return;
            }
            if (current_.type == Tok::LBrace) {
                advance();
                rule->hasBlock = true;
                // A block is kept only as far as a rule's declarations can reach (a group's
                // rules are bounded by the sheet's): the rest is read past, not held.
                int declarations = 0;
                while (!atEnd() && current_.type != Tok::RBrace) {
                    if (current_.type == Tok::Semicolon && !at) ++declarations;
                    take(declarations <= 4 * kMaxRuleDeclarations ? &rule->block : nullptr);
                }
                advance();
                return;
            }
            take(&rule->prelude);
        }
    }

    Tokenizer tokens_{QString()};
    const Tokens* list_ = nullptr;
    qsizetype index_ = 0;
    Token current_;
};

// ---- What is kept, and how it is written ---------------------------------------------------------

// An identifier the view reads back as itself: a name start, then name characters, with no
// escapes (the view resolves an escape before it reads the sheet) and nothing of HTML.
bool PlainIdent(const QString& s) {
    if (s.isEmpty() || s.size() > 128) return false;
    qsizetype i = s.at(0) == QLatin1Char('-') ? 1 : 0;
    if (i >= s.size() || !IsNameStart(s.at(i))) return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return IsName(c) && !c.isSpace(); });
}

bool PlainName(const QString& s) {
    return !s.isEmpty() && s.size() <= 128 && std::all_of(s.begin(), s.end(), [](QChar c) { return IsName(c) && !c.isSpace(); });
}

// A string written in double quotes that the view and the page's HTML both read as it is.
bool PlainString(const QString& s) {
    static const QString kForbidden = QStringLiteral("\"'\\\n<>&{};");
    return s.size() <= 256 && std::none_of(s.begin(), s.end(), [](QChar c) { return kForbidden.contains(c) || c.unicode() < 0x20; });
}

// A picture's address written in url(): no quotes, brackets, spaces, escapes or HTML.
bool PlainUrl(const QString& s) {
    static const QString kForbidden = QStringLiteral("\"'\\()<>&{};, ");
    return !s.isEmpty() && s.size() <= 2048 &&
           std::none_of(s.begin(), s.end(), [](QChar c) { return kForbidden.contains(c) || c.unicode() <= 0x20; });
}

void Trim(Tokens* tokens) {
    while (!tokens->isEmpty() && tokens->first().type == Tok::Whitespace) tokens->removeFirst();
    while (!tokens->isEmpty() && tokens->last().type == Tok::Whitespace) tokens->removeLast();
}

QList<Tokens> Split(const Tokens& tokens, Tok by) {
    QList<Tokens> parts(1);
    int depth = 0;
    for (const Token& t : tokens) {
        if (t.type == Tok::LParen || t.type == Tok::Function || t.type == Tok::LBracket || t.type == Tok::LBrace) ++depth;
        if (t.type == Tok::RParen || t.type == Tok::RBracket || t.type == Tok::RBrace) --depth;
        if (depth == 0 && t.type == by) {
            parts.append(Tokens());
            continue;
        }
        parts.last().append(t);
    }
    return parts;
}

// One selector written back, or empty when it holds anything but type, class and id selectors
// joined by descendant or child combinators, or passes the bounds of its weight.
QString KeptSelector(Tokens tokens) {
    Trim(&tokens);
    QString out;
    int steps = 0;
    int parts = 0;
    bool needCompound = true;   // a combinator was read: a compound must follow
    bool pendingSpace = false;  // white space read after a compound: a descendant combinator
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens.at(i);
        if (t.type == Tok::Whitespace) {
            if (!needCompound) pendingSpace = true;
            continue;
        }
        if (t.type == Tok::Delim && t.text == QLatin1String(">")) {
            if (needCompound) return {};
            out += QStringLiteral(" > ");
            needCompound = true;
            pendingSpace = false;
            continue;
        }
        QString simple;
        const bool typeLike = t.type == Tok::Ident || (t.type == Tok::Delim && t.text == QLatin1String("*"));
        if (t.type == Tok::Ident && PlainIdent(t.text)) {
            simple = t.text.toLower();
        } else if (t.type == Tok::Delim && t.text == QLatin1String("*")) {
            simple = QStringLiteral("*");
        } else if (t.type == Tok::Hash && t.id && PlainIdent(t.text)) {
            simple = QLatin1Char('#') + t.text;
        } else if (t.type == Tok::Delim && t.text == QLatin1String(".") && i + 1 < tokens.size() &&
                   tokens.at(i + 1).type == Tok::Ident && PlainIdent(tokens.at(i + 1).text)) {
            simple = QLatin1Char('.') + tokens.at(++i).text;
        } else {
            return {};  // attribute, pseudo class, sibling combinator, namespace, or a bad name
        }
        if (needCompound || pendingSpace) {
            if (pendingSpace) out += QLatin1Char(' ');
            if (++steps > kMaxSelectorSteps) return {};
            parts = 0;
        } else if (typeLike) {
            return {};  // a type selector only opens a compound
        }
        if (++parts > kMaxCompoundParts) return {};
        out += simple;
        needCompound = false;
        pendingSpace = false;
    }
    return needCompound ? QString() : out;
}

// Properties the view shows whose cost does not grow with their value.
bool KeptProperty(const QString& name) {
    static const QSet<QString> kProperties = {
        QStringLiteral("color"), QStringLiteral("background-color"), QStringLiteral("background"),
        QStringLiteral("background-image"), QStringLiteral("font"), QStringLiteral("font-family"),
        QStringLiteral("font-size"), QStringLiteral("font-style"), QStringLiteral("font-weight"),
        QStringLiteral("font-variant"), QStringLiteral("text-decoration"), QStringLiteral("text-align"),
        QStringLiteral("text-indent"), QStringLiteral("text-transform"), QStringLiteral("vertical-align"),
        QStringLiteral("white-space"), QStringLiteral("line-height"), QStringLiteral("letter-spacing"),
        QStringLiteral("word-spacing"), QStringLiteral("margin"), QStringLiteral("margin-top"),
        QStringLiteral("margin-right"), QStringLiteral("margin-bottom"), QStringLiteral("margin-left"),
        QStringLiteral("padding"), QStringLiteral("padding-top"), QStringLiteral("padding-right"),
        QStringLiteral("padding-bottom"), QStringLiteral("padding-left"), QStringLiteral("border"),
        QStringLiteral("border-width"), QStringLiteral("border-style"), QStringLiteral("border-color"),
        QStringLiteral("border-collapse"), QStringLiteral("width"), QStringLiteral("height"),
        QStringLiteral("float"), QStringLiteral("list-style"), QStringLiteral("list-style-type"),
        QStringLiteral("page-break-before"), QStringLiteral("page-break-after"), QStringLiteral("-qt-block-indent"),
        QStringLiteral("-qt-list-indent"), QStringLiteral("-qt-paragraph-type")};
    return kProperties.contains(name);
}

constexpr int kMaxValueTokens = 24;

// A declaration's value written back, or empty when it holds anything but words, numbers,
// colours, strings and rgb() (and url() where pictures are taken, added to pictures).
QString KeptValue(Tokens tokens, QStringList* pictures, QStringList* named) {
    Trim(&tokens);
    QString out;
    int count = 0;
    bool inColour = false;  // inside rgb(...)
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens.at(i);
        if (++count > kMaxValueTokens) return {};
        switch (t.type) {
        case Tok::Whitespace:
            out += QLatin1Char(' ');
            break;
        case Tok::Ident:
            if (!PlainIdent(t.text)) return {};
            out += t.text;
            break;
        case Tok::Number:
        case Tok::Percentage:
            out += t.text + (t.type == Tok::Percentage ? QStringLiteral("%") : QString());
            break;
        case Tok::Dimension:
            if (!PlainIdent(t.unit)) return {};
            out += t.text + t.unit;
            break;
        case Tok::Hash:
            if (!PlainName(t.text)) return {};
            out += QLatin1Char('#') + t.text;
            break;
        case Tok::String:
            if (!PlainString(t.text)) return {};
            out += QLatin1Char('"') + t.text + QLatin1Char('"');
            break;
        case Tok::Comma:
            out += QLatin1Char(',');
            break;
        case Tok::Delim:
            if (t.text == QLatin1String("/")) {
                out += QLatin1Char('/');
            } else if (t.text == QLatin1String("!") && i + 1 < tokens.size() && tokens.at(i + 1).type == Tok::Ident &&
                       tokens.at(i + 1).text.compare(QLatin1String("important"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("!important");
                ++i;
            } else {
                return {};
            }
            break;
        case Tok::Function: {
            const QString name = t.text.toLower();
            if ((name == QLatin1String("rgb") || name == QLatin1String("rgba")) && !inColour) {
                out += name + QLatin1Char('(');
                inColour = true;
                break;
            }
            // url("...") read as a function: a string and its close.
            if (name != QLatin1String("url") || !pictures) return {};
            qsizetype j = i + 1;
            while (j < tokens.size() && tokens.at(j).type == Tok::Whitespace) ++j;
            if (j >= tokens.size() || tokens.at(j).type != Tok::String) return {};
            const QString address = tokens.at(j).text;
            ++j;
            while (j < tokens.size() && tokens.at(j).type == Tok::Whitespace) ++j;
            if (j >= tokens.size() || tokens.at(j).type != Tok::RParen || !PlainUrl(address)) return {};
            out += QStringLiteral("url(") + address + QLatin1Char(')');
            named->append(address);
            i = j;
            break;
        }
        case Tok::RParen:
            if (!inColour) return {};
            out += QLatin1Char(')');
            inColour = false;
            break;
        case Tok::Url:
            if (!pictures || !PlainUrl(t.text)) return {};
            out += QStringLiteral("url(") + t.text + QLatin1Char(')');
            named->append(t.text);
            break;
        default:
            return {};
        }
    }
    return inColour ? QString() : out.simplified();
}

// The kept declarations of a block, written "name: value; ..."; pictures as KeptValue.
QString KeptDeclarations(const Tokens& block, QStringList* pictures) {
    QStringList kept;
    for (Tokens declaration : Split(block, Tok::Semicolon)) {
        Trim(&declaration);
        if (declaration.size() < 3 || declaration.at(0).type != Tok::Ident) continue;
        qsizetype colon = 1;
        while (colon < declaration.size() && declaration.at(colon).type == Tok::Whitespace) ++colon;
        if (colon >= declaration.size() || declaration.at(colon).type != Tok::Colon) continue;
        const QString name = declaration.at(0).text.toLower();
        if (!KeptProperty(name)) continue;
        QStringList named;
        const QString value = KeptValue(declaration.mid(colon + 1), pictures, &named);
        if (value.isEmpty()) continue;
        kept << name + QStringLiteral(": ") + value;
        if (pictures) *pictures << named;
        if (kept.size() == kMaxRuleDeclarations) break;
    }
    return kept.join(QStringLiteral("; "));
}

// A qualified rule written back with the selectors kept, how many they are and how many of them
// have no combinator.
struct WrittenRule {
    QString text;
    int selectors = 0;
    int simple = 0;
};

WrittenRule KeptRule(const Rule& rule) {
    QStringList selectors;
    for (const Tokens& selector : Split(rule.prelude, Tok::Comma)) {
        const QString kept = KeptSelector(selector);
        if (kept.isEmpty()) continue;
        if (!selectors.contains(kept)) selectors << kept;
    }
    if (selectors.isEmpty()) return {};
    const QString declarations = KeptDeclarations(rule.block, nullptr);
    if (declarations.isEmpty()) return {};
    const auto simple = std::count_if(selectors.cbegin(), selectors.cend(), [](const QString& s) { return !s.contains(QLatin1Char(' ')); });
    return {selectors.join(QStringLiteral(", ")) + QStringLiteral(" { ") + declarations + QStringLiteral(" }\n"),
            int(selectors.size()), int(simple)};
}

// An "@import" written back: its address and nothing else (no media list).
QString KeptImport(Tokens prelude) {
    Trim(&prelude);
    if (prelude.isEmpty()) return {};
    QString address;
    const Token& t = prelude.first();
    if (t.type == Tok::Url || t.type == Tok::String) {
        address = t.text;
    } else if (t.type == Tok::Function && t.text.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0 && prelude.size() >= 3 &&
               prelude.at(1).type == Tok::String) {
        address = prelude.at(1).text;
    }
    if (!PlainUrl(address)) return {};
    return QStringLiteral("@import url(") + address + QStringLiteral(");\n");
}

// An "@media" prelude written back: media names and commas only.
QString KeptMedia(Tokens prelude) {
    Trim(&prelude);
    QString out;
    for (const Token& t : prelude) {
        if (t.type == Tok::Ident && PlainIdent(t.text)) {
            out += t.text.toLower();
        } else if (t.type == Tok::Comma) {
            out += QStringLiteral(", ");
        } else if (t.type != Tok::Whitespace) {
            return {};
        }
    }
    return out;
}

// Writes a sheet's kept rules while they fit the share.
class SheetWriter {
public:
    explicit SheetWriter(StyleShare* share) : share_(share) {}

    QString run(const QString& css) {
        RuleReader reader(css.left(kMaxStyleSource));
        Rule rule;
        bool rulesBegun = false;
        while (!full_ && reader.next(&rule)) {
            if (rule.at && rule.name == QLatin1String("import")) {
                if (!rulesBegun) add({KeptImport(rule.prelude), 0, 0});
                continue;
            }
            rulesBegun = true;
            if (rule.at) {
                if (rule.name == QLatin1String("media") && rule.hasBlock) media(rule);
                continue;
            }
            const WrittenRule kept = KeptRule(rule);
            if (kept.selectors > 0) add(kept);
        }
        share_->chars += out_.size();
        return out_;
    }

private:
    // A group's rules that fit, written inside it; the group left out when none does.
    void media(const Rule& group) {
        const QString head = KeptMedia(group.prelude);
        if (head.isEmpty()) return;
        const QString open = QStringLiteral("@media ") + head + QStringLiteral(" {\n");
        const QString close = QStringLiteral("}\n");
        QString inner;
        int selectors = 0;
        qint64 matches = 0;
        for (const Rule& rule : RuleReader::RulesOf(group.block)) {
            if (rule.at) continue;
            const WrittenRule kept = KeptRule(rule);
            if (kept.selectors == 0) continue;
            const qint64 cost = costOf(kept);
            if (!fits(open.size() + inner.size() + kept.text.size() + close.size(), selectors + kept.selectors, matches + cost)) {
                full_ = true;
                break;
            }
            inner += kept.text;
            selectors += kept.selectors;
            matches += cost;
        }
        if (selectors > 0) take(open + inner + close, selectors, matches);
    }

    qint64 costOf(const WrittenRule& rule) const {
        return rule.simple * share_->simpleCost + (rule.selectors - rule.simple) * share_->combinedCost;
    }

    bool fits(qsizetype chars, int rules, qint64 matches) const {
        return share_->rules + rules <= kMaxStyleRules && share_->matches + matches <= kMaxStyleMatches &&
               share_->chars + out_.size() + chars <= kMaxStyleText;
    }

    void add(const WrittenRule& rule) {
        if (rule.text.isEmpty()) return;
        const qint64 cost = costOf(rule);
        if (!fits(rule.text.size(), rule.selectors, cost)) {
            full_ = true;
            return;
        }
        take(rule.text, rule.selectors, cost);
    }

    void take(const QString& text, int rules, qint64 matches) {
        out_ += text;
        share_->rules += rules;
        share_->matches += matches;
    }

    StyleShare* share_;
    QString out_;
    bool full_ = false;
};

}  // namespace

QString StyleSheetWithinBudget(const QString& css, StyleShare* taken) { return SheetWriter(taken).run(css); }

QString StyleDeclarationsKept(const QString& declarations, QStringList* pictures) {
    Tokenizer tokenizer(declarations.left(kMaxStyleSource));
    Tokens tokens;
    for (Token t = tokenizer.next(); t.type != Tok::End; t = tokenizer.next()) tokens << t;
    return KeptDeclarations(tokens, pictures);
}

int SelectorsInWrittenSheet(const QString& written) {
    // Written rules hold no braces, commas or semicolons outside their blocks but their own, and
    // none in strings: a selector list is what stands between the last "}" , ";" or "{" of a
    // group and a "{" that opens declarations.
    int selectors = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c == QLatin1Char('}') || c == QLatin1Char(';')) {
            // Inside a declaration block a ";" separates declarations: skipped with the block.
            start = i + 1;
        } else if (c == QLatin1Char('{')) {
            const QStringView prelude = QStringView(written).mid(start, i - start).trimmed();
            if (prelude.startsWith(QLatin1String("@media"))) {
                start = i + 1;
                continue;
            }
            selectors += int(prelude.count(QLatin1Char(','))) + 1;
            const qsizetype close = written.indexOf(QLatin1Char('}'), i);
            if (close < 0) break;
            i = close;
            start = i + 1;
        }
    }
    return selectors;
}

}  // namespace ui
