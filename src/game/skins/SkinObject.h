#pragma once
// The visible body of a harvester: the model a skin's ModelTemplate builds. It carries one reel
// per harvester level, the point where the truck trail hooks on, spinning wheels, the engine bob,
// an optional accessory, and a look switch between the normal, the see-through (a revived
// harvester blinking) and a locked look (locked skins in the preview). Pooled, never destroyed
// while the scene lives.
//
// Colour: renderers of `_renderers` take the owner's colour block; `_neutralRenderers` (tyres,
// glass, metal) switch looks with them but take only the block's alpha, so they keep their own
// colours under any tint.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "game/framework/PoolElement.h"
#include "game/harvester/IHarvesterSkin.h"
#include "game/progress/IPreviewModel.h"

namespace engine {
class MeshRenderer;
class Transform;
} // namespace engine

namespace game {

class EngineAnimation;
class HarvesterReel;
class Rotator;
class SkinAccessory;

class SkinObject : public PoolElement, public IHarvesterSkin, public IPreviewModel {
public:
    explicit SkinObject(engine::GameObject& owner) : PoolElement(owner) {}

    // Authored
    engine::Ref<const engine::Prefab> _skinAccessoryTemplate;
    std::shared_ptr<engine::Material> _defaultMat;
    std::shared_ptr<engine::Material> _transparentMat;
    std::vector<engine::Ref<HarvesterReel>> _reels; // level 1, 2, ...
    engine::Ref<engine::Transform> _trailAnchor;
    engine::Ref<engine::Transform> _accessoryAttachment;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::vector<engine::Ref<engine::MeshRenderer>> _neutralRenderers;
    std::vector<engine::Ref<Rotator>> _wheelRotator;
    engine::Ref<EngineAnimation> _engineAnimation;
    bool _canAttachAccessory = false;

    // IPreviewModel / IHarvesterSkin: a child of `parent` at its origin, unturned, at scale 1.
    void AttachTo(engine::Transform& parent) override;
    void SetActive(bool state) override;
    void SetReel(int forLevel, bool force) override;
    void StopCurrentReel(bool hide) override;
    void HideAllReels();
    void StopWheelRotators();
    void StartEngine() override;
    void StopEngine();
    engine::Transform* TrailAnchor() const override { return _trailAnchor.Get(); }
    SkinAccessory* GetSkinAccessory() const { return _hasSkinAccessory ? _skinAccessory.Get() : nullptr; }
    HarvesterReel* CurrentReel() const { return _currentReel.Get(); }

    // Every slot of every renderer (the accessory's too) takes `material`.
    void SetRenderersTo(const std::shared_ptr<engine::Material>& material);
    void RestoreRenderers();
    void SetRenderersToTransparent();
    void SetRenderersToLocked(const std::shared_ptr<engine::Material>& material);
    // The owner's colour and alpha block on the renderers; see-through below alpha 1.
    void SetAlpha(const engine::MaterialPropertyBlock& block, float alpha) override;

    bool DefaultLookApplied() const { return _defaultMatSet; }
    bool TransparentLookApplied() const { return _transparentMatSet; }
    bool LockedLookApplied() const { return _lockedMatSet; }

    // Pool contract.
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    void ApplyLook(const std::shared_ptr<engine::Material>& material, bool& flag);

    engine::Ref<HarvesterReel> _currentReel;
    bool _defaultMatSet = true;
    bool _transparentMatSet = false;
    bool _lockedMatSet = false;
    engine::Ref<SkinAccessory> _skinAccessory;
    bool _hasSkinAccessory = false;
    engine::MaterialPropertyBlock _alphaBlock; // what the neutral renderers take of the owner's block
};

} // namespace game
