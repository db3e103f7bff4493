/*
 * Lets a pooled prop be coloured and faded, then puts its renderers back as they were. Awake
 * records each renderer's material, the fade swaps materials through those records, and
 * Decommission restores them before the prop returns to its pool.
 */
#include "game/field/Prop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Prop::Awake() {
    // Authored records win, and they are how a renderer gets HasColor; records made here have it
    // false, so those renderers fade with transparentMat.
    if (!_initialRenderData.empty()) return;
    for (auto& r : _renderers)
        if (engine::MeshRenderer* renderer = r.Get())
            _initialRenderData.push_back({renderer, renderer->material(), false});
}

void Prop::AttachTo(engine::Transform* parent) {
    engine::Transform& t = transform();
    t.SetParent(parent, false);
    t.SetLocalPositionAndRotation(engine::Vector3(0), engine::math::Identity);
    t.SetLocalScale(engine::Vector3(1));
}

void Prop::SetMatPropBlock(const engine::MaterialPropertyBlock& block) {
    // The block goes to renderers without HasColor as well, which is why RestoreRenderers clears
    // it from them.
    for (auto& r : _renderers)
        if (engine::MeshRenderer* renderer = r.Get()) renderer->SetPropertyBlock(block);
}

void Prop::SetRenderersToTransparent(const std::shared_ptr<engine::Material>& transparentColorMat,
                                     const std::shared_ptr<engine::Material>& transparentMat) {
    for (auto& data : _initialRenderData)
        if (engine::MeshRenderer* renderer = data.renderer.Get())
            renderer->SetMaterial(data.HasColor ? transparentColorMat : transparentMat);
}

void Prop::RestoreRenderers() {
    for (auto& data : _initialRenderData) {
        engine::MeshRenderer* renderer = data.renderer.Get();
        if (!renderer) continue;
        if (!data.HasColor) renderer->SetPropertyBlock(engine::MaterialPropertyBlock{});
        renderer->SetMaterial(data.initialMaterial);
    }
}

void Prop::Decommission() {
    // Must come first, so that the pool never holds a prop still wearing its fade materials.
    RestoreRenderers();
    PoolElement::Decommission();
}

} // namespace game
