/*
 * Gives harvesters and trucks their common placement, visibility, movement flag and material
 * switching. Both material methods walk the same stored render data, one putting in the
 * see-through materials and the other the recorded ones. Commissioning lists the part in
 * HarvesterObjSystem; decommissioning and destruction each take it off again.
 */
#include "game/harvester/TruckPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/harvester/HarvesterObjSystem.h"

namespace game {

TruckPart::TruckPart(engine::GameObject& owner) : PoolElementOf<engine::Component>(owner) {}

engine::Vector3 TruckPart::Position() const {
    return transform().position();
}

void TruckPart::Position(const engine::Vector3& position) {
    transform().SetPosition(position);
}

void TruckPart::Explode(float, float, std::int64_t) {}

void TruckPart::PostExplode() {}

void TruckPart::SetActive(bool bActive) {
    gameObject().SetActive(bActive);
}

void TruckPart::OnCanMoveChanged(bool) {}

void TruckPart::SetCanMove(bool bCan) {
    // The flag is stored before the hook runs, so an override already sees the new value. The hook
    // runs on every call, even when the value is unchanged.
    _canMove = bCan;
    OnCanMoveChanged(bCan);
}

void TruckPart::RestoreRenderers() {
    for (RenderData& data : _initialRenderData) {
        engine::MeshRenderer* renderer = data.Renderer.Get();
        if (!renderer) continue;
        // Uncoloured renderers drop the owner's block with the see-through look.
        if (!data.HasColor) renderer->SetPropertyBlock(engine::MaterialPropertyBlock{});
        if (data.Material) renderer->SetMaterial(data.Material);
    }
}

void TruckPart::SetRenderersToTransparent() {
    for (RenderData& data : _initialRenderData) {
        engine::MeshRenderer* renderer = data.Renderer.Get();
        if (!renderer) continue;
        // A missing see-through material leaves the renderer with the one it has.
        const auto& material = data.HasColor ? _transparentColorMat : _transparentMat;
        if (material) renderer->SetMaterial(material);
    }
}

void TruckPart::Commission() {
    HarvesterObjSystem::AddObject(this);
    PoolElementOf<engine::Component>::Commission();
}

void TruckPart::Decommission() {
    HarvesterObjSystem::RemoveObject(this);
    PoolElementOf<engine::Component>::Decommission();
}

void TruckPart::OnDestroy() {
    // A part destroyed without being decommissioned first would otherwise stay listed as a
    // dangling pointer.
    HarvesterObjSystem::RemoveObject(this);
    PoolElementOf<engine::Component>::OnDestroy();
}

} // namespace game
