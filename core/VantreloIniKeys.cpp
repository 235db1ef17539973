#include "core/VantreloIniKeys.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<TIniKeyDef, kIniKeyCount> kTable = [] {
    std::array<TIniKeyDef, kIniKeyCount> table{};
    for (const TIniKeyDef& row : kIniKeyRows) table[static_cast<std::size_t>(row.Key)] = row;
    return table;
}();

// As many rows as keys, and no place left empty: every key has exactly one row.
static_assert(std::size(kIniKeyRows) == kIniKeyCount, "one row per key of TIniKey");
static_assert(std::ranges::none_of(kTable, [](const TIniKeyDef& def) { return def.Name == nullptr; }),
              "a key of TIniKey has no row, another has two");

}  // namespace

std::span<const TIniKeyDef> IniKeyTable() {
    return kTable;
}

const TIniKeyDef& IniKeyDef(TIniKey key) {
    return kTable.at(static_cast<std::size_t>(key));
}
