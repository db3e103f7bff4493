/*
 * Builds the skin row from the catalogue and drives it by Hub signals. Showing spawns a cell for
 * each group and then asks for a jump to the player's group; the arrow signals move the centred
 * index by one and start a glide. Both paths fire PreviewSkinSwitched with the new cell's data,
 * and the row listens to that signal itself, so a cell's own Select updates the index too.
 */
#include "game/ui/skinscreen/HarvesterPreview.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/PoolingExt.h"
#include "game/progress/GameData.h"
#include "game/records/Hub.h"
#include "game/skins/SkinGroup.h"
#include "game/skins/SkinGroupList.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/skinscreen/HarvesterCellView3D.h"

namespace game {

SkinGroupList* HarvesterPreview::Catalogue() const {
    return skinGroupList ? skinGroupList.get() : SkinSystem::Catalogue();
}

HarvesterCellView3D* HarvesterPreview::CellAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Nodes.size())) return nullptr;
    return dynamic_cast<HarvesterCellView3D*>(Nodes[static_cast<std::size_t>(index)].Get());
}

void HarvesterPreview::Init() {
    Bind(Hub::PreviewSkinSwitched.Subscribe([this](CellData* data) {
        if (data) _centeredIndex = data->Index;
    }));
    Bind(Hub::ShowSkinPreview.Subscribe([this](const engine::Unit&) { Show(); }));
    Bind(Hub::HideSkinPreview.Subscribe([this](const engine::Unit&) {
        Hide();
        // Hiding leaves an unfinished move pending. Without this reset the next showing would jump
        // to the player's group and then glide off to the old target.
        MoveToSpecificNode = false;
    }));
    Bind(Hub::ScrollSkinPreviewPrev.Subscribe([this](const engine::Unit&) { MoveBy(-1); }));
    Bind(Hub::ScrollSkinPreviewNext.Subscribe([this](const engine::Unit&) { MoveBy(1); }));
}

void HarvesterPreview::Show() {
    ScrollablePreview::Show();
    // The base Show has spawned the cells by now; the search needs them.
    CenterPlayerGroup();
}

void HarvesterPreview::SpawnNodes() {
    _groups.clear();
    if (SkinGroupList* catalogue = Catalogue())
        for (const auto& group : catalogue->AllGroups()) _groups.push_back(group.get());
    // The first cell sits at 0, so the container never has to go right of 0.
    XRestrictionPos = 0;
    engine::RectTransform* root = NodesRoot.Get();
    if (!NodeTemplate || !root) {
        engine::Log::Error("HarvesterPreview:: No cell template or no container; the row stays empty");
        return;
    }
    const int count = static_cast<int>(_groups.size());
    for (int i = 0; i < count; ++i) {
        auto* cell = PoolingExt::Pool<HarvesterCellView3D>(*NodeTemplate);
        if (!cell) {
            engine::Log::Error("HarvesterPreview:: No cell from the pool; the row stops short");
            break;
        }
        engine::Transform& t = cell->transform();
        t.SetParent(&root->transform(), false);
        t.SetLocalPositionAndRotation(engine::Vector3(0), engine::math::Identity);
        t.SetLocalScale(engine::Vector3(1));
        const float x = static_cast<float>(i) * DistanceBetweenNodes;
        if (auto* rect = cell->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({x, 0});
        else
            t.SetLocalPosition({x, 0, 0});
        SkinGroup* group = _groups[static_cast<std::size_t>(i)];
        // The centring x is the cell's place negated: with a spacing of 5, cell 2 stands at 10 and
        // is centred when the container is at -10.
        cell->SetData(CellData{i, count, group}, SkinSystem::CurrentSkinIndex(), -x);
        if (!group->IsUnlocked()) cell->ShowLocked(_lockedMaterial);
        Nodes.emplace_back(cell);
    }
    // Four cells 5 apart give a range of -15 to 0. The max keeps an empty row at 0; otherwise the
    // lower limit would be +5, above the upper one.
    XRestrictionNeg = -static_cast<float>(std::max(count - 1, 0)) * DistanceBetweenNodes;
}

void HarvesterPreview::CenterPlayerGroup() {
    const std::string& id = GameData::CurrentSkinGroup();
    if (id.empty()) return;
    for (int i = 0; i < static_cast<int>(Nodes.size()); ++i) {
        HarvesterCellView3D* cell = CellAt(i);
        // Without a matching cell, or with an empty id, the index and position stay as they are
        // and no signal is sent.
        if (!cell || !cell->Data.Unlockable || cell->Data.Unlockable->Id() != id) continue;
        _centeredIndex = i;
        // This only files the jump, which the next Step carries out; the signal goes out at once.
        ForceSnapTo(cell->OffsetX);
        Hub::PreviewSkinSwitched.Fire(&cell->Data);
        return;
    }
}

void HarvesterPreview::MoveBy(int step) {
    if (Nodes.empty()) return;
    // At either end the index stays put, and the same cell is announced again. The empty check
    // above keeps the clamp range valid.
    _centeredIndex = std::clamp(_centeredIndex + step, 0, static_cast<int>(Nodes.size()) - 1);
    TransitionTo(_centeredIndex);
    if (HarvesterCellView3D* cell = CellAt(_centeredIndex)) Hub::PreviewSkinSwitched.Fire(&cell->Data);
}

} // namespace game
