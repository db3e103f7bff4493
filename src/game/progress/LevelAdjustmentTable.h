#pragma once
// Maps the level numbers of older saves to level ids. The lookup is built from the rows on first
// use; a later row for the same number replaces an earlier one.
#include <map>
#include <string>
#include <vector>

#include "game/framework/DataAsset.h"
#include "game/progress/AdjustData.h"

namespace game {

class LevelAdjustmentTable : public DataAsset {
public:
    std::vector<game::AdjustData> _data;

    const std::vector<game::AdjustData>& AdjustData() const { return _data; }
    const std::map<int, std::string>& AdjustLookup();
    // The id for an older level number, or null.
    const std::string* Find(int from);

private:
    std::map<int, std::string> _lookup;
    bool _isInitialized = false;
};

} // namespace game
