/*
 * Dresses one cell of the row with a skin group's harvester. SetData picks the skin, finds its
 * template, has AttachModel pool and pose the model, then paints it. ShowLocked may follow and
 * replaces the look; it has to come after SetData, which hides the badge and paints the skin's own
 * colour.
 */
#include "game/ui/skinscreen/HarvesterCellView3D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/ShaderConst.h"
#include "game/records/Hub.h"
#include "game/records/SkinData.h"
#include "game/skins/SkinGroup.h"
#include "game/skins/SkinObject.h"

namespace game {

SkinObject* HarvesterCellView3D::GetSkinObject() const {
    return dynamic_cast<SkinObject*>(Model());
}

void HarvesterCellView3D::SetData(const CellData& data, int skinIndex, float offsetX) {
    Data = data;
    OffsetX = offsetX;
    // A pooled cell may still show the badge from a locked group it held before.
    if (engine::GameObject* badge = _lockBadge.Get()) badge->SetActive(false);
    auto* group = dynamic_cast<SkinGroup*>(data.Unlockable);
    // An empty group must stop here: its clamp range below would run from 0 to -1.
    if (!group || group->TotalCount() == 0) {
        engine::Log::Error("HarvesterCellView3D:: A cell without a skin group, or with an empty one");
        return;
    }
    // Groups can differ in their number of skins, so the index is clamped: index 5 in a group of
    // three takes skin 2.
    SkinData* skin = group->GetSkinAt(std::clamp(skinIndex, 0, group->TotalCount() - 1));
    const engine::Prefab* model = skin ? TemplateRegistry::Find(skin->ModelTemplate) : nullptr;
    if (!model) {
        engine::Log::Warningf(
            "HarvesterCellView3D:: No model template for skin group \"{}\"; the cell stays empty",
            group->Id());
        return;
    }
    AttachModel(*model);
    Paint(skin->Color);
}

void HarvesterCellView3D::AttachModel(const engine::Prefab& modelTemplate) {
    auto* skin = PoolingExt::Pool<SkinObject>(modelTemplate);
    if (!skin) {
        engine::Log::Errorf("HarvesterCellView3D:: No skin object from template \"{}\"",
                            modelTemplate.name());
        return;
    }
    // Adopt comes before the pose, so that scale and rotation are set relative to the cell's model
    // root.
    Adopt(*skin);
    skin->transform().SetLocalScale(_scale);
    skin->transform().SetLocalRotation(engine::math::AngleAxis(_yRotation, engine::math::Up));
    // The pooled model may have another reel out; all are hidden first, since hiding after SetReel
    // would take reel 1 away too.
    skin->HideAllReels();
    skin->SetReel(1, true);
    skin->StopWheelRotators();
    skin->StartEngine();
}

void HarvesterCellView3D::Paint(engine::Color color) {
    SkinObject* skin = GetSkinObject();
    if (!skin) return;
    engine::MaterialPropertyBlock block;
    block.SetColor(ShaderConst::Color(), color);
    block.SetFloat(ShaderConst::Alpha(), 1);
    skin->SetAlpha(block, 1);
}

void HarvesterCellView3D::ShowLocked(const std::shared_ptr<engine::Material>& material) {
    SkinObject* skin = GetSkinObject();
    if (skin && material) {
        // The colour block outranks a material's colour: it must carry the locked colour too.
        Paint(material->GetColor(ShaderConst::Color()));
        skin->SetRenderersToLocked(material);
    }
    // The badge shows even when the cell has no model or no locked material was given.
    if (engine::GameObject* badge = _lockBadge.Get()) badge->SetActive(true);
}

void HarvesterCellView3D::Select() {
    // The signal carries a pointer into this cell, so a listener that needs the data beyond the
    // cell's life must copy it.
    Hub::PreviewSkinSwitched.Fire(&Data);
}

} // namespace game
