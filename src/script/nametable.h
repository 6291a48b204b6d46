#pragma once
// Tables keyed by a name (lower case) that a script can grow: the compiler's names, a class's
// members, the module's names and classes, compiled texts. Standard containers rather than
// QHash/QSet: when the memory is gone their growth throws std::bad_alloc, which the engine
// reports as error 7 and the next text runs, where a QHash insert is noexcept and ends the
// process. Internal to the engine.
#include <QHashFunctions>
#include <QString>

#include <new>
#include <unordered_map>
#include <unordered_set>

namespace script {

// Seeded as QHash seeds itself: with a zero seed Qt hashes with SipHash rather than its
// hardware-assisted hash, which made looking up a compiled text (the whole text is its key)
// a tenth of a quick formula's run. Not noexcept on purpose: the standard library then keeps
// each entry's hash beside it, so a lookup compares hashes before texts and never hashes
// another entry's key again.
struct NameHash {
    size_t operator()(const QString& s) const { return qHash(s, QHashSeed::globalSeed()); }
};

template <class Value>
using NameTable = std::unordered_map<QString, Value, NameHash>;
using NameSet = std::unordered_set<QString, NameHash>;

// Enters `key` (unless it is there) into a table that lives from text to text. When the memory
// for a larger bucket array is gone, the table takes the entry at a higher load instead (up to
// eight entries a bucket): left at its threshold it would need that whole array again for every
// later name, so with the memory full no text could declare one, not even a text that frees
// what filled it. Only the entry itself must then fit.
template <class Table, class Key, class... Args>
auto EnterName(Table& table, Key&& key, Args&&... args) {
    try {
        return table.try_emplace(key, args...);
    } catch (const std::bad_alloc&) {
        const bool growing = float(table.size() + 1) > float(table.bucket_count()) * table.max_load_factor();
        if (!growing || table.max_load_factor() >= 8)
            throw;
        table.max_load_factor(table.max_load_factor() * 2);
        return table.try_emplace(std::forward<Key>(key), std::forward<Args>(args)...);
    }
}

// The value a table holds for `key`, or `missing`.
template <class Value>
Value FindName(const NameTable<Value>& table, const QString& key, Value missing) {
    const auto it = table.find(key);
    return it == table.end() ? missing : it->second;
}

}  // namespace script
