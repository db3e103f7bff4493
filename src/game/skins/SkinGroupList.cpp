/*
 * Owns the groups and finds them by id through a map that goes stale on every addition and is
 * refilled by the next lookup.
 */
#include "game/skins/SkinGroupList.h"

#include "engine/core/Random.h"

namespace game {

SkinGroup& SkinGroupList::AddGroup(std::unique_ptr<SkinGroup> group) {
    _allGroups.push_back(std::move(group));
    _lookupBuilt = false;
    return *_allGroups.back();
}

SkinGroup* SkinGroupList::GetGroupById(std::string_view id) const {
    if (!_lookupBuilt) {
        _lookup.clear();
        // The groups sit behind unique_ptr, so the raw pointers stored here survive a growing
        // vector.
        for (const auto& g : _allGroups) _lookup.insert_or_assign(g->Id(), g.get());
        _lookupBuilt = true;
    }
    auto it = _lookup.find(id);
    return it == _lookup.end() ? nullptr : it->second;
}

SkinGroup* SkinGroupList::PickRandom() const {
    if (_allGroups.empty()) return nullptr;
    return _allGroups[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_allGroups.size())))]
        .get();
}

} // namespace game
