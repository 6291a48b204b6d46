// Scripting.Dictionary: keys in the order they were added, looked up by value.
#include "objects.h"

#include <algorithm>
#include <utility>

namespace script {

namespace {

// Where a key's normal form sits in the dictionary's own table: open addressing with linear
// probing, at most half full. The table is the dictionary's own rather than a QHash because a
// QHash insert cannot report memory that runs out (it is noexcept: the process ends); this one
// grows before anything changes, by an allocation that throws as any other does.
struct KeySlot {
    uint32_t position = 0;  // the entry's index + 1; 0: free
    uint32_t hash = 0;
};

uint32_t HashOf(const QString& norm) {
    return uint32_t(qHash(norm, size_t(0)));
}

class Dictionary : public ObjectBase {
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }

    Variant invoke(Interp& I, const QString& key, Access access, std::vector<Variant>& a) override {
        const QString k = key.isEmpty() ? QStringLiteral("item") : key;
        const bool get = access == Access::Get;
        if (k == QLatin1String("item")) {
            if (get) {
                count(a, 1);
                return item(a[0]);
            }
            count(a, 2);
            set(a[0], std::move(a[1]), access == Access::Set);
            return Variant();
        }
        if (k == QLatin1String("count")) {
            readOnly(access);
            count(a, 0);
            return Variant::makeLong(int32_t(live()));
        }
        if (k == QLatin1String("comparemode")) {
            if (get) {
                count(a, 0);
                return Variant::makeLong(textMode_ ? 1 : 0);
            }
            count(a, 1);
            const int32_t m = a[0].toLong();
            if (m < 0 || live())
                Throw(5);
            textMode_ = m == 1;
            return Variant();
        }
        if (k == QLatin1String("key")) {
            if (get)
                Throw(438, QStringLiteral("'Key'"));
            count(a, 2);
            rename(a[0], a[1]);
            return Variant();
        }
        readOnly(access);
        if (k == QLatin1String("add")) {
            count(a, 2);
            QString n;
            if (find(a[0], &n) >= 0)
                Throw(457);
            append(a[0], std::move(n), std::move(a[1]));
            return Variant();
        }
        if (k == QLatin1String("exists")) {
            count(a, 1);
            return Variant(find(a[0]) >= 0);
        }
        if (k == QLatin1String("remove")) {
            count(a, 1);
            const int i = find(a[0]);
            if (i < 0)
                Throw(32811);
            removeAt(i);
            return Variant();
        }
        if (k == QLatin1String("removeall")) {
            count(a, 0);
            clearReferences();
            return Variant();
        }
        if (k == QLatin1String("keys")) {
            count(a, 0);
            return Variant::makeArray(liveOf(I, keys_));
        }
        if (k == QLatin1String("items")) {
            count(a, 0);
            return Variant::makeArray(liveOf(I, items_));
        }
        Throw(438, QStringLiteral("'%1'").arg(key));
    }

    std::vector<Variant> elements(Interp& I) override { return liveOf(I, keys_); }
    // The keys and items go once the dictionary is empty: a release may run script code.
    void clearReferences() override {
        std::vector<Variant> k, v;
        k.swap(keys_);
        v.swap(items_);
        norms_.clear();
        slots_.clear();
        removed_ = 0;
    }

private:
    // The entries in the order they were added. A removed one keeps its place, its normal form
    // null (a live key's never is: see norm()), until removed ones are more than half of them:
    // then the live ones move down (compact()). So a removal costs no walk of the lists.
    std::vector<Variant> keys_, items_;
    // Each key's normal form (norm()), by position; slots_ finds a live position by it.
    std::vector<QString> norms_;
    std::vector<KeySlot> slots_;
    size_t removed_ = 0;
    bool textMode_ = false;

    size_t live() const { return keys_.size() - removed_; }
    bool isLive(size_t i) const { return !norms_[i].isNull(); }
    // The live entries of one list, as Keys, Items and For Each hand them out: a copy of the
    // whole list, counted toward the time limit like any built-in's work over a collection.
    std::vector<Variant> liveOf(Interp& I, const std::vector<Variant>& list) const {
        I.tickBy(list.size());
        if (!removed_)
            return list;
        std::vector<Variant> out;
        out.reserve(live());
        for (size_t i = 0; i < list.size(); ++i)
            if (isLive(i))
                out.push_back(list[i]);
        return out;
    }

    static void count(const std::vector<Variant>& a, size_t n) {
        if (a.size() != n)
            Throw(450);
    }
    static void readOnly(Access access) {
        if (access != Access::Get)
            Throw(438);
    }

    // Keys compare by value: 1, 1.0 and CByte(1) are one key, "1" another; text mode folds case.
    QString norm(const Variant& k) const {
        switch (k.type()) {
        case Variant::Empty: return QStringLiteral("e");
        case Variant::Null: return QStringLiteral("z");
        case Variant::String: {
            // Never null, even for the empty text: a null normal form marks a removed entry.
            QString n = textMode_ ? k.stringValue().toLower() : k.stringValue();
            if (n.isNull())
                return QStringLiteral("");
            return n;
        }
        case Variant::Object: return QStringLiteral("o%1").arg(quintptr(k.objectValue()));
        case Variant::Array: Throw(13);
        default: return u'n' + FormatNumber(k.toDouble(), 17);
        }
    }
    // The slot of a normal form (of a text key, or of any other), or -1.
    ptrdiff_t slotOf(const QString& n, bool text) const {
        if (slots_.empty())
            return -1;
        const uint32_t h = HashOf(n);
        const size_t mask = slots_.size() - 1;
        for (size_t s = h & mask;; s = (s + 1) & mask) {
            const KeySlot& slot = slots_[s];
            if (!slot.position)
                return -1;
            const size_t i = slot.position - 1;
            if (slot.hash == h && keys_[i].isString() == text && norms_[i] == n)
                return ptrdiff_t(s);
        }
    }
    int lookup(const QString& n, bool text) const {
        const ptrdiff_t s = slotOf(n, text);
        return s < 0 ? -1 : int(slots_[size_t(s)].position - 1);
    }
    // The position of a key, or -1; `normOut` receives the key's normal form.
    int find(const Variant& k, QString* normOut = nullptr) const {
        QString own;
        QString& n = normOut ? *normOut : own;
        n = norm(k);
        int i = lookup(n, k.isString());
        // Empty is the same key as "" and as 0 (which stay two keys of their own).
        if (i < 0 && k.isEmpty()) {
            i = lookup(QString(), true);
            if (i < 0)
                i = lookup(QStringLiteral("n0"), false);
        } else if (i < 0 && (n.isEmpty() || n == QLatin1String("n0"))) {
            i = lookup(QStringLiteral("e"), false);
        }
        return i;
    }
    // Puts a position into a free slot of a table with room.
    static void enter(std::vector<KeySlot>& table, KeySlot slot) {
        const size_t mask = table.size() - 1;
        size_t s = slot.hash & mask;
        while (table[s].position)
            s = (s + 1) & mask;
        table[s] = slot;
    }
    // Takes a slot out, moving the later ones of its run back so that every probe still
    // reaches its key.
    void vacate(size_t s) {
        const size_t mask = slots_.size() - 1;
        for (size_t next = (s + 1) & mask; slots_[next].position; next = (next + 1) & mask) {
            const size_t home = slots_[next].hash & mask;
            if (((next - home) & mask) >= ((next - s) & mask)) {
                slots_[s] = slots_[next];
                s = next;
            }
        }
        slots_[s] = KeySlot{};
    }
    template <class T>
    static void roomForOne(std::vector<T>& v) {
        if (v.size() == v.capacity())
            v.reserve(std::max<size_t>(8, v.capacity() * 2));
    }
    // Adds a key that is not there. Everything that may run out of memory comes first, and
    // changes nothing the dictionary holds: an add that fails (error 7) adds nothing.
    void append(const Variant& k, QString n, Variant v) {
        const size_t count = keys_.size();
        roomForOne(keys_);
        roomForOne(items_);
        roomForOne(norms_);
        // The table holds the live keys only.
        if ((live() + 1) * 2 > slots_.size()) {
            std::vector<KeySlot> bigger(std::max<size_t>(16, slots_.size() * 2));
            for (const KeySlot& slot : slots_)
                if (slot.position)
                    enter(bigger, slot);
            slots_.swap(bigger);
        }
        // Within the room made above; copying a key only counts a reference.
        const uint32_t h = HashOf(n);
        keys_.push_back(k);
        items_.push_back(std::move(v));
        norms_.push_back(std::move(n));
        enter(slots_, KeySlot{uint32_t(count + 1), h});
    }
    // The key and the item go last, once the dictionary is whole again: releasing an object
    // may run script code (Class_Terminate) that uses the dictionary.
    void removeAt(int i) {
        const size_t at = size_t(i);
        vacate(size_t(slotOf(norms_[at], keys_[at].isString())));
        const Variant key = std::exchange(keys_[at], Variant()), item = std::exchange(items_[at], Variant());
        norms_[at] = QString();
        if (++removed_ * 2 > keys_.size())
            compact();
    }
    // Moves the live entries down over the removed ones, in their order, and finds them again
    // in a table made anew. Allocates nothing: it cannot fail halfway.
    void compact() {
        size_t to = 0;
        for (size_t from = 0; from < keys_.size(); ++from) {
            if (!isLive(from))
                continue;
            if (to != from) {
                keys_[to] = std::move(keys_[from]);
                items_[to] = std::move(items_[from]);
                norms_[to] = std::move(norms_[from]);
            }
            ++to;
        }
        keys_.erase(keys_.begin() + ptrdiff_t(to), keys_.end());
        items_.erase(items_.begin() + ptrdiff_t(to), items_.end());
        norms_.erase(norms_.begin() + ptrdiff_t(to), norms_.end());
        removed_ = 0;
        std::fill(slots_.begin(), slots_.end(), KeySlot{});
        for (size_t i = 0; i < to; ++i)
            enter(slots_, KeySlot{uint32_t(i + 1), HashOf(norms_[i])});
    }
    Variant item(const Variant& k) {
        QString n;
        int i = find(k, &n);
        if (i < 0) {
            // Reading a missing key adds it with an Empty item.
            append(k, std::move(n), Variant());
            i = int(keys_.size()) - 1;
        }
        return items_[size_t(i)];
    }
    void set(const Variant& k, Variant v, bool isSet) {
        if (isSet)
            RequireObject(v, false);
        QString n;
        const int i = find(k, &n);
        if (i >= 0) {
            items_[size_t(i)] = std::move(v);
            return;
        }
        append(k, std::move(n), std::move(v));
    }
    void rename(const Variant& from, const Variant& to) {
        const int i = find(from);
        if (i < 0)
            Throw(32811);
        QString n;
        if (find(to, &n) >= 0)
            Throw(457);
        const size_t at = size_t(i);
        vacate(size_t(slotOf(norms_[at], keys_[at].isString())));
        const Variant old = std::exchange(keys_[at], to);
        norms_[at] = std::move(n);
        enter(slots_, KeySlot{uint32_t(i + 1), HashOf(norms_[at])});
    }
};

}  // namespace

ObjectBase* NewDictionary() {
    return new Dictionary;
}

}  // namespace script
