#pragma once
// Tables keyed by a name (lower case) that a script can grow: the compiler's names, a class's
// members, the module's names and classes, compiled texts. Standard containers rather than
// QHash/QSet: when the memory is gone their growth throws std::bad_alloc, which the engine
// reports as error 7 and the next text runs, where a QHash insert is noexcept and ends the
// process. Internal to the engine.
#include <QHashFunctions>
#include <QString>

#include <unordered_map>
#include <unordered_set>

namespace script {

struct NameHash {
    size_t operator()(const QString& s) const noexcept { return qHash(s, size_t(0)); }
};

template <class Value>
using NameTable = std::unordered_map<QString, Value, NameHash>;
using NameSet = std::unordered_set<QString, NameHash>;

// The value a table holds for `key`, or `missing`.
template <class Value>
Value FindName(const NameTable<Value>& table, const QString& key, Value missing) {
    const auto it = table.find(key);
    return it == table.end() ? missing : it->second;
}

}  // namespace script
