#pragma once
// A skin group: the unit the player unlocks and selects, an ordered list of variants of one look.
// Every group of the catalogue holds the same number of skins, and index i is the matching variant
// in each, so an index carries over from group to group.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/progress/IUnlockable.h"
#include "game/records/IdentifiedObject.h"
#include "game/records/SkinData.h"
#include "game/skins/BoostData.h"

namespace game {

class SkinGroup : public IdentifiedObject, public IUnlockable {
public:
    SkinGroup() = default;
    explicit SkinGroup(std::string id) : IdentifiedObject(std::move(id)) { SetName(_id); }

    const std::string& Id() const override { return _id; }
    // True when the save record's unlocked groups hold this id.
    bool IsUnlocked() const override;

    // Localisation key of the group's display name.
    std::string SkinNameKey;
    // The screens test HasBoost, not Boost.
    std::shared_ptr<BoostData> Boost;
    bool HasBoost = false;

    int TotalCount() const { return static_cast<int>(_skins.size()); }
    // Null (and an error in the log) for an index outside the group.
    SkinData* GetSkinAt(int index) const;
    // A random skin whose index differs from `index`; the chosen index is written back. A group of
    // one skin gives that skin, an empty group none.
    SkinData* PickRandomNoRepeat(int& index);

    SkinData& AddSkin(std::unique_ptr<SkinData> skin);
    const std::vector<std::unique_ptr<SkinData>>& Skins() const { return _skins; }

private:
    std::vector<std::unique_ptr<SkinData>> _skins;
    std::vector<int> _skinIndexBuffer;
};

} // namespace game
