/*
 * Drives the parts of a pooled harvester body: the reel for the current level, the engine and
 * wheels, the materials and the accessory. Commission borrows an accessory from its pool and
 * brings back the default look; Decommission returns it. Three flags remember which look is on, so
 * asking for the same look again costs nothing. SetAlpha hands out the property blocks and then
 * picks the default or see-through look from the alpha.
 */
#include "game/skins/SkinObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/MaterialBlockLookup.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/Rotator.h"
#include "game/framework/ShaderConst.h"
#include "game/harvester/EngineAnimation.h"
#include "game/harvester/HarvesterReel.h"
#include "game/skins/SkinAccessory.h"

namespace game {
namespace {
void Attach(engine::Transform& child, engine::Transform& parent) {
    child.SetParent(&parent, false);
    child.SetLocalPositionAndRotation(engine::Vector3(0), engine::math::Identity);
    child.SetLocalScale(engine::Vector3(1));
}

void SetAll(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
            const std::shared_ptr<engine::Material>& material) {
    for (const auto& r : renderers) {
        engine::MeshRenderer* renderer = r.Get();
        if (!renderer) continue;
        // Each slot is filled, keeping the slot count: a renderer with three materials gets the
        // same one three times.
        if (renderer->materials().size() <= 1) {
            renderer->SetMaterial(material);
        } else {
            renderer->SetMaterials(
                std::vector<std::shared_ptr<engine::Material>>(renderer->materials().size(), material));
        }
    }
}
} // namespace

void SkinObject::AttachTo(engine::Transform& parent) {
    Attach(transform(), parent);
}

void SkinObject::SetActive(bool state) {
    gameObject().SetActive(state);
}

void SkinObject::SetReel(int forLevel, bool force) {
    // Comes before the early returns, so the old reel is hidden even when no new one can take its
    // place.
    StopCurrentReel(true);
    if (_reels.empty()) return;
    const int last = static_cast<int>(_reels.size()) - 1;
    // Levels count from 1 and the last reel serves all higher ones: with three reels, level 2
    // takes index 1, level 5 takes index 2 and level 0 takes index 0.
    const int index = std::clamp(forLevel - 1, 0, last);
    HarvesterReel* reel = _reels[static_cast<std::size_t>(index)].Get();
    _currentReel = reel;
    if (!reel) return;
    reel->StartReel();
    if (force)
        reel->ForceScale();
    else if (forLevel > 1)
        reel->PlayScaleAnim();
}

void SkinObject::StopCurrentReel(bool hide) {
    if (HarvesterReel* reel = _currentReel.Get()) reel->StopReel(hide);
    // A reel stopped without hiding stays current, so that a later call can still hide it.
    if (hide) _currentReel = nullptr;
}

void SkinObject::HideAllReels() {
    for (auto& reel : _reels)
        if (reel) reel->Hide();
}

void SkinObject::StopWheelRotators() {
    for (auto& rotator : _wheelRotator)
        if (rotator) rotator->Stop();
}

void SkinObject::StartEngine() {
    if (EngineAnimation* animation = _engineAnimation.Get()) animation->StartAnim();
}

void SkinObject::StopEngine() {
    if (EngineAnimation* animation = _engineAnimation.Get()) animation->StopAnim();
}

void SkinObject::SetRenderersTo(const std::shared_ptr<engine::Material>& material) {
    SetAll(_renderers, material);
    SetAll(_neutralRenderers, material);
    if (SkinAccessory* accessory = GetSkinAccessory()) SetAll(accessory->Renderers(), material);
}

void SkinObject::ApplyLook(const std::shared_ptr<engine::Material>& material, bool& flag) {
    SetRenderersTo(material);
    // `flag` refers to one of these three members, so it must be set after they are cleared. The
    // other order would wipe it and apply the material again on every call.
    _defaultMatSet = _transparentMatSet = _lockedMatSet = false;
    flag = true;
}

void SkinObject::RestoreRenderers() {
    if (!_defaultMatSet) ApplyLook(_defaultMat, _defaultMatSet);
}

void SkinObject::SetRenderersToTransparent() {
    if (!_transparentMatSet) ApplyLook(_transparentMat, _transparentMatSet);
}

// While the locked look is on, a different `material` is ignored; another look has to come
// between.
void SkinObject::SetRenderersToLocked(const std::shared_ptr<engine::Material>& material) {
    if (!_lockedMatSet) ApplyLook(material, _lockedMatSet);
}

void SkinObject::SetAlpha(const engine::MaterialPropertyBlock& block, float alpha) {
    MaterialBlockLookup::SetMatPropBlock(_renderers, block);
    // Neutral renderers get a block of their own holding just the alpha, so they fade with the
    // body without taking its tint.
    _alphaBlock.SetFloat(ShaderConst::Alpha(), block.GetFloat(ShaderConst::Alpha(), alpha));
    MaterialBlockLookup::SetMatPropBlock(_neutralRenderers, _alphaBlock);
    if (SkinAccessory* accessory = GetSkinAccessory())
        MaterialBlockLookup::SetMatPropBlock(accessory->Renderers(), block);
    if (alpha >= 1)
        RestoreRenderers();
    else
        SetRenderersToTransparent();
}

void SkinObject::Commission() {
    if (_canAttachAccessory && _skinAccessoryTemplate) {
        if (auto* accessory = PoolingExt::Pool<SkinAccessory>(*_skinAccessoryTemplate)) {
            _skinAccessory = accessory;
            _hasSkinAccessory = true;
            engine::Transform& at = _accessoryAttachment ? *_accessoryAttachment : transform();
            Attach(accessory->transform(), at);
        }
    }
    // Runs after the accessory is attached, so a skin coming back see-through or locked resets the
    // accessory along with itself.
    RestoreRenderers();
    PoolElement::Commission();
}

void SkinObject::Decommission() {
    if (SkinAccessory* accessory = GetSkinAccessory()) {
        // The accessory may next go to a skin already marked as default, whose RestoreRenderers
        // would skip it, so it has to leave with the default material on.
        SetAll(accessory->Renderers(), _defaultMat);
        accessory->Decommission();
    }
    _skinAccessory = nullptr;
    _hasSkinAccessory = false;
    PoolElement::Decommission();
}

void SkinObject::OnDestroy() {
    PoolElement::OnDestroy();
}

} // namespace game
