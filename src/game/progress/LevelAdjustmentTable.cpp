/*
 * Builds the number-to-id lookup from the rows at the first request and keeps it, so later changes
 * to _data are not picked up.
 */
#include "game/progress/LevelAdjustmentTable.h"

namespace game {

const std::map<int, std::string>& LevelAdjustmentTable::AdjustLookup() {
    if (!_isInitialized) {
        _lookup.clear();
        for (const auto& row : _data) _lookup.insert_or_assign(row.From, row.To);
        _isInitialized = true;
    }
    return _lookup;
}

const std::string* LevelAdjustmentTable::Find(int from) {
    const auto& lookup = AdjustLookup();
    auto it = lookup.find(from);
    // Points into the lookup, so it stays valid only as long as the table does.
    return it == lookup.end() ? nullptr : &it->second;
}

} // namespace game
