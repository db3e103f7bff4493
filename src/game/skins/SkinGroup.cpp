/*
 * Hands out a group's variants, by checked index or at random, as raw pointers to skins the group
 * goes on owning, while the unlocked state is asked of the save record by id.
 */
#include "game/skins/SkinGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/progress/GameData.h"

namespace game {

bool SkinGroup::IsUnlocked() const {
    return GameData::IsSkinUnlocked(_id);
}

SkinData* SkinGroup::GetSkinAt(int index) const {
    if (index < 0 || index >= TotalCount()) {
        engine::Log::Errorf("SkinGroup:: ({}) no skin at index {} of {}", _id, index, TotalCount());
        return nullptr;
    }
    return _skins[static_cast<std::size_t>(index)].get();
}

SkinData* SkinGroup::PickRandomNoRepeat(int& index) {
    if (_skins.empty()) {
        engine::Log::Errorf("SkinGroup:: ({}) has no skins", _id);
        return nullptr;
    }
    // With three skins and `index` 1 the buffer becomes 0, 2 and either may come; an `index`
    // outside the group, such as -1, rules nothing out.
    _skinIndexBuffer.clear();
    for (int i = 0; i < TotalCount(); ++i)
        if (i != index) _skinIndexBuffer.push_back(i);
    // A single skin has nothing to differ from; it is still the group's look.
    if (_skinIndexBuffer.empty()) _skinIndexBuffer.push_back(0);
    index = _skinIndexBuffer[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(_skinIndexBuffer.size())))];
    return _skins[static_cast<std::size_t>(index)].get();
}

SkinData& SkinGroup::AddSkin(std::unique_ptr<SkinData> skin) {
    _skins.push_back(std::move(skin));
    return *_skins.back();
}

} // namespace game
