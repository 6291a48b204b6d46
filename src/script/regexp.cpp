// The built-in RegExp object with its Matches, Match and SubMatches collections.
#include "objects.h"

#include <QRegularExpression>

namespace script {

namespace {

void argCount(const std::vector<Variant>& a, size_t n) {
    if (a.size() != n)
        Throw(450);
}

void readOnly(Access access) {
    if (access != Access::Get)
        Throw(438);
}

int32_t itemIndex(const std::vector<Variant>& a, size_t size) {
    argCount(a, 1);
    const int32_t i = a[0].toLong();
    if (i < 0 || size_t(i) >= size)
        Throw(5);
    return i;
}

// What one Execute found, shared by its collection and every match it hands out: the text
// searched and, per match, where the match and each of its groups lie. A collection of many
// matches is one small record each; its Match objects are made when the script reaches them.
struct Found {
    QString text;
    size_t groups = 0;
    // Per match (1 + groups) pairs of start and length; a group that took no part starts at -1.
    std::vector<int32_t> spans;
    size_t count() const { return spans.size() / (2 * (groups + 1)); }
    const int32_t* span(size_t match, size_t group) const { return &spans[2 * (match * (groups + 1) + group)]; }
    // A group's text; Empty for a group that took no part.
    Variant part(size_t match, size_t group) const {
        const int32_t* p = span(match, group);
        return p[0] < 0 ? Variant() : Variant(text.mid(p[0], p[1]));
    }
};
using FoundP = std::shared_ptr<const Found>;

// A Match's groups: read from the shared record.
class SubMatches : public ObjectBase {
public:
    SubMatches(FoundP found, size_t match) : found_(std::move(found)), match_(match) {}
    QString typeName() const override { return QStringLiteral("ISubMatches"); }
    Variant invoke(Interp&, const QString& key, Access access, std::vector<Variant>& a) override {
        readOnly(access);
        if (key.isEmpty() || key == QLatin1String("item"))
            return found_->part(match_, 1 + size_t(itemIndex(a, found_->groups)));
        if (key == QLatin1String("count")) {
            argCount(a, 0);
            return Variant::makeLong(int32_t(found_->groups));
        }
        Throw(438, QStringLiteral("'%1'").arg(key));
    }
    std::vector<Variant> elements(Interp&) override {
        std::vector<Variant> items;
        items.reserve(found_->groups);
        for (size_t g = 1; g <= found_->groups; ++g)
            items.push_back(found_->part(match_, g));
        return items;
    }

private:
    FoundP found_;
    size_t match_;
};

class Match : public ObjectBase {
public:
    Match(FoundP found, size_t match) : found_(std::move(found)), match_(match) {}
    QString typeName() const override { return QStringLiteral("IMatch2"); }
    int varType() override { return Variant::String; }
    Variant invoke(Interp& I, const QString& key, Access access, std::vector<Variant>& a) override {
        readOnly(access);
        const int32_t* whole = found_->span(match_, 0);
        if (key.isEmpty() || key == QLatin1String("value")) {
            argCount(a, 0);
            return found_->part(match_, 0);
        }
        if (key == QLatin1String("firstindex")) {
            argCount(a, 0);
            return Variant::makeLong(whole[0]);
        }
        if (key == QLatin1String("length")) {
            argCount(a, 0);
            return Variant::makeLong(whole[1]);
        }
        if (key == QLatin1String("submatches")) {
            // One SubMatches object per match, made when first asked for.
            if (subMatches_.isEmpty())
                subMatches_ = MakeObject(I, new SubMatches(found_, match_));
            if (a.empty())
                return subMatches_;
            return RequireObject(subMatches_)->invoke(I, QString(), Access::Get, a);
        }
        Throw(438, QStringLiteral("'%1'").arg(key));
    }

private:
    FoundP found_;
    size_t match_;
    Variant subMatches_;
};

// Execute's result. A Match is made when the script first reaches it and kept, so the same
// item is the same object each time.
class Matches : public ObjectBase {
public:
    explicit Matches(FoundP found) : found_(std::move(found)) {}
    QString typeName() const override { return QStringLiteral("IMatchCollection2"); }
    Variant invoke(Interp& I, const QString& key, Access access, std::vector<Variant>& a) override {
        readOnly(access);
        if (key.isEmpty() || key == QLatin1String("item"))
            return item(I, size_t(itemIndex(a, found_->count())));
        if (key == QLatin1String("count")) {
            argCount(a, 0);
            return Variant::makeLong(int32_t(found_->count()));
        }
        Throw(438, QStringLiteral("'%1'").arg(key));
    }
    std::vector<Variant> elements(Interp& I) override {
        std::vector<Variant> items;
        items.reserve(found_->count());
        for (size_t k = 0; k < found_->count(); ++k) {
            I.tick();
            items.push_back(item(I, k));
        }
        return items;
    }

private:
    FoundP found_;
    std::vector<Variant> made_;

    const Variant& item(Interp& I, size_t k) {
        if (made_.empty())
            made_.resize(found_->count());
        Variant& m = made_[k];
        if (m.isEmpty())
            m = MakeObject(I, new Match(found_, k));
        return m;
    }
};

// The pattern in the engine's syntax: \uXXXX becomes \x{XXXX}; outside Multiline, `$` is the
// very end of the text (not also before a final line end).
QString translatePattern(const QString& p, bool multiline) {
    QString out;
    out.reserve(p.size() + 8);
    bool inClass = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'\\' && i + 1 < p.size()) {
            const QChar n = p[i + 1];
            if (n == u'u' && i + 5 < p.size()) {
                bool ok = false;
                const uint code = p.mid(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    out += QStringLiteral("\\x{%1}").arg(code, 0, 16);
                    i += 5;
                    continue;
                }
            }
            out += c;
            out += n;
            ++i;
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
        } else if (c == u'[') {
            inClass = true;
            out += c;
            // A ']' right after '[' or '[^' is a literal member.
            if (i + 1 < p.size() && p[i + 1] == u'^') {
                out += u'^';
                ++i;
            }
            if (i + 1 < p.size() && p[i + 1] == u']') {
                out += QStringLiteral("\\]");
                ++i;
            }
            continue;
        } else if (c == u'$' && !multiline) {
            out += QStringLiteral("\\z");
            continue;
        }
        out += c;
    }
    return out;
}

class RegExp : public ObjectBase {
public:
    QString typeName() const override { return QStringLiteral("IRegExp2"); }

    Variant invoke(Interp& I, const QString& key, Access access, std::vector<Variant>& a) override {
        const bool get = access == Access::Get;
        if (key == QLatin1String("pattern")) {
            if (get) {
                argCount(a, 0);
                return Variant(pattern_);
            }
            argCount(a, 1);
            pattern_ = subject(a[0]);
            return Variant();
        }
        for (auto [name, flag] : {std::pair{"ignorecase", &ignoreCase_}, std::pair{"global", &global_},
                                  std::pair{"multiline", &multiline_}}) {
            if (key != QLatin1String(name))
                continue;
            if (get) {
                argCount(a, 0);
                return Variant(*flag);
            }
            argCount(a, 1);
            *flag = a[0].toBool();
            return Variant();
        }
        readOnly(access);
        if (key == QLatin1String("test")) {
            argCount(a, 1);
            const QRegularExpression& re = regex();
            const QString s = subject(a[0]);
            I.tickText(s.size());
            return Variant(re.match(s).hasMatch());
        }
        if (key == QLatin1String("execute")) {
            argCount(a, 1);
            return execute(I, subject(a[0]));
        }
        if (key == QLatin1String("replace")) {
            argCount(a, 2);
            return Variant(replace(I, subject(a[0]), subject(a[1])));
        }
        Throw(438, QStringLiteral("'%1'").arg(key));
    }

private:
    QString pattern_;
    bool ignoreCase_ = false, global_ = false, multiline_ = false;
    QRegularExpression re_;
    QString compiledFor_;
    int compiledFlags_ = -1;

    // Text arguments as the object reads them: Null is empty and a Boolean its number
    // (True is "-1"), not the language's "True".
    static QString subject(const Variant& v) {
        if (v.type() == Variant::Boolean)
            return v.isTrue() ? QStringLiteral("-1") : QStringLiteral("0");
        return v.isNull() ? QString() : v.toString();
    }

    const QRegularExpression& regex() {
        const int flags = (ignoreCase_ ? 1 : 0) | (multiline_ ? 2 : 0);
        if (compiledFlags_ != flags || compiledFor_ != pattern_) {
            QRegularExpression::PatternOptions o;
            if (ignoreCase_)
                o |= QRegularExpression::CaseInsensitiveOption;
            if (multiline_)
                o |= QRegularExpression::MultilineOption;
            re_ = QRegularExpression(translatePattern(pattern_, multiline_), o);
            compiledFor_ = pattern_;
            compiledFlags_ = flags;
        }
        if (!re_.isValid())
            Throw(5017);
        return re_;
    }

    // Every match (or the first one) from left to right; empty matches step one character on.
    // Each match found counts toward the time limit, as a loop's turn does.
    template <class F>
    void each(Interp& I, const QString& s, F&& f) {
        const QRegularExpression& re = regex();
        I.tickText(s.size());
        // The text's UTF-16 is checked by the first search, which reads it from its start;
        // checking it again at every later start would read the rest of the text each time.
        QRegularExpression::MatchOptions check = QRegularExpression::NoMatchOption;
        qsizetype pos = 0;
        while (pos <= s.size()) {
            QRegularExpressionMatch m = re.match(s, pos, QRegularExpression::NormalMatch, check);
            if (!m.hasMatch())
                break;
            check = QRegularExpression::DontCheckSubjectStringMatchOption;
            f(m);
            if (!global_)
                break;
            I.tick();
            pos = m.capturedEnd();
            if (m.capturedEnd() == m.capturedStart()) {
                // After an empty match step one character on, never into the middle of a pair.
                pos += pos + 1 < s.size() && s[pos].isHighSurrogate() && s[pos + 1].isLowSurrogate() ? 2 : 1;
            }
        }
    }

    Variant execute(Interp& I, const QString& s) {
        auto found = std::make_shared<Found>();
        found->text = s;
        found->groups = size_t(std::max(0, regex().captureCount()));
        each(I, s, [&](const QRegularExpressionMatch& m) {
            for (size_t g = 0; g <= found->groups; ++g) {
                const qsizetype at = m.capturedStart(int(g));
                found->spans.push_back(int32_t(at));
                found->spans.push_back(at < 0 ? 0 : int32_t(m.capturedLength(int(g))));
            }
        });
        found->spans.shrink_to_fit();  // kept as long as the collection or a match is
        return MakeObject(I, new Matches(std::move(found)));
    }

    QString replace(Interp& I, const QString& s, const QString& with) {
        QString out;
        qsizetype last = 0;
        each(I, s, [&](const QRegularExpressionMatch& m) {
            out += QStringView(s).mid(last, m.capturedStart() - last);
            const int groups = re_.captureCount();
            for (qsizetype i = 0; i < with.size(); ++i) {
                const QChar c = with[i];
                if (c != u'$' || i + 1 >= with.size()) {
                    out += c;
                    continue;
                }
                const QChar n = with[i + 1];
                if (n == u'$') {
                    out += u'$';
                    ++i;
                } else if (n == u'&') {
                    out += m.captured(0);
                    ++i;
                } else if (n == u'`') {
                    out += QStringView(s).left(m.capturedStart());
                    ++i;
                } else if (n == u'\'') {
                    out += QStringView(s).mid(m.capturedEnd());
                    ++i;
                } else if (n.isDigit() && n.unicode() < 128) {
                    // $nn when that group exists, else $n, else the text as written.
                    int g = n.digitValue();
                    qsizetype used = 1;
                    if (i + 2 < with.size() && with[i + 2].isDigit() && with[i + 2].unicode() < 128) {
                        const int g2 = g * 10 + with[i + 2].digitValue();
                        if (g2 >= 1 && g2 <= groups) {
                            g = g2;
                            used = 2;
                        }
                    }
                    if (g >= 1 && g <= groups) {
                        out += m.captured(g);
                        i += used;
                    } else {
                        out += c;
                    }
                } else {
                    out += c;
                }
            }
            Ops::checkLength(out.size());
            last = m.capturedEnd();
        });
        out += QStringView(s).mid(last);
        Ops::checkLength(out.size());
        return out;
    }
};

}  // namespace

ObjectBase* NewRegExp() {
    return new RegExp;
}

}  // namespace script
