#pragma once
// The skin catalogue: every group in the order of the skin screen and the default group, which is
// always unlocked.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/framework/DataAsset.h"
#include "game/skins/SkinGroup.h"

namespace game {

class SkinGroupList : public DataAsset {
public:
    SkinGroup* DefaultSkinGroup = nullptr;

    const std::vector<std::unique_ptr<SkinGroup>>& AllGroups() const { return _allGroups; }
    SkinGroup& AddGroup(std::unique_ptr<SkinGroup> group);

    // The group with that id, or null. The lookup is built on the first call; a later group with an
    // id already present replaces the earlier one.
    SkinGroup* GetGroupById(std::string_view id) const;
    // A group drawn uniformly from every group, locked or not; null for an empty catalogue.
    SkinGroup* PickRandom() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::unique_ptr<SkinGroup>> _allGroups;
    mutable std::unordered_map<std::string, SkinGroup*, Hash, std::equal_to<>> _lookup;
    mutable bool _lookupBuilt = false;
};

} // namespace game
