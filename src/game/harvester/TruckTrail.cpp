/*
 * Runs one pooled truck: its cargo, its look, its placement on the path and its animations. Awake
 * builds the table from plant kind to cargo entry that SetHarvestType searches, so it has to run
 * before cargo is assigned. The chosen entry and the prop showing it are held separately, which
 * lets cargo be dropped as a sheaf even when no prop could be shown. Exploding drops the cargo
 * where the truck stands, and decommissioning then clears the prop and moves the truck far away.
 */
#include "game/harvester/TruckTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/field/Prop.h"
#include "game/field/Sheaf.h"
#include "game/field/SheafManager.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/MaterialBlockLookup.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/SceneExt.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/records/PlantData.h"

namespace game {

TruckTrail::TruckTrail(engine::GameObject& owner) : TruckPart(owner) {}

void TruckTrail::Awake() {
    _modelLookup.clear();
    for (const HarvestData& entry : m_CropsData) {
        if (!entry.HarvestType) {
            engine::Log::Warning(SceneExt::ComponentName(*this) + "cargo entry without a plant kind skipped");
            continue;
        }
        // When two entries name the same kind, the later one wins.
        _modelLookup.insert_or_assign(entry.HarvestType, entry);
        // Cargo comes and goes on this node all match: room for it now, not at the first load.
        engine::Transform& cargoNode = entry.HarvestTransform ? *entry.HarvestTransform.Get() : transform();
        cargoNode.ReserveChildren(static_cast<std::size_t>(cargoNode.childCount()) + 1);
    }
}

void TruckTrail::OnDisable() {
    // A hidden truck must not push anything when it comes back.
    if (engine::Collider* collider = m_TruckCollider.Get()) collider->SetIsTrigger(true);
}

engine::Quaternion TruckTrail::Rotation() const {
    return transform().rotation();
}

engine::Vector3 TruckTrail::Forward() const {
    return transform().forward();
}

void TruckTrail::SetHarvestType(PlantData* kind) {
    if (!kind) return;
    // The old prop goes before the lookup, so an unlisted kind leaves the truck without a prop but
    // with its former cargo record, which DropHarvest still uses.
    RemoveModel();
    auto it = _modelLookup.find(kind);
    if (it == _modelLookup.end()) return;
    // Recorded before the template is looked up: a missing template costs only the prop, and the
    // sheaf can still drop.
    m_HarvestData = it->second;
    const engine::Prefab* propTemplate = TemplateRegistry::Find(kind->CartProp());
    if (!propTemplate) {
        engine::Log::Warning(SceneExt::ComponentName(*this) + "no cargo prop template \"" + kind->CartProp() +
                             "\"; the cargo is not shown");
        return;
    }
    Prop* prop = PoolingExt::Pool<Prop>(*propTemplate);
    if (!prop) return;
    prop->AttachTo(it->second.HarvestTransform ? it->second.HarvestTransform.Get() : &transform());
    _harvestProp = prop;
}

void TruckTrail::RemoveModel() {
    if (Prop* prop = _harvestProp.Get()) prop->Decommission();
    // Once decommissioned, the prop may be handed to another user, so the truck must not keep hold
    // of it.
    _harvestProp = nullptr;
}

void TruckTrail::SetColor(const engine::MaterialPropertyBlock& block) {
    MaterialBlockLookup::SetMatPropBlock(m_Colorables, block);
}

void TruckTrail::SetAlpha(const engine::MaterialPropertyBlock& block, float alpha) {
    // The block is set before the materials are switched, because RestoreRenderers clears it from
    // uncoloured renderers. Colouring afterwards would put it back on any of them that are also
    // listed as colourable.
    SetColor(block);
    Prop* prop = _harvestProp.Get();
    if (prop) prop->SetMatPropBlock(block);
    if (alpha >= 1) {
        RestoreRenderers();
        if (prop) prop->RestoreRenderers();
    } else {
        SetRenderersToTransparent();
        if (prop) prop->SetRenderersToTransparent(_transparentColorMat, _transparentMat);
    }
}

void TruckTrail::SetForward(const engine::Vector3& forward) {
    // The limit is on the squared length, so vectors shorter than about 0.00001 count as zero;
    // they give no usable direction to look along.
    if (engine::math::SqrMagnitude(forward) < 9.9999994e-11f) return;
    transform().SetRotation(engine::math::LookRotation(forward, engine::math::Up));
}

void TruckTrail::SetPos(const engine::Vector3& position) {
    transform().SetPosition(position);
}

// The inverses are worked out again only when the parent pointer changes, not when the same parent
// moves. A space may therefore be shared between trucks only while their parent stays put. A fresh
// space already holds the identity values that suit a truck without a parent.
void TruckTrail::ParentSpace::For(const engine::Transform* newParent) {
    if (newParent == parent) return;
    parent = newParent;
    worldToLocal = newParent ? glm::inverse(newParent->localToWorldMatrix()) : engine::Matrix4(1);
    inverseRotation = newParent ? glm::inverse(newParent->rotation()) : engine::math::Identity;
}

void TruckTrail::Place(const engine::Vector3& position, const engine::Vector3& forward, ParentSpace& space) {
    engine::Transform& t = transform();
    space.For(t.parent());
    // The fourth component of 1 makes the matrix apply the parent's translation too: under an
    // unrotated, unscaled parent at (10, 0, 0), world (12, 0, 5) becomes local (2, 0, 5).
    const engine::Vector3 local = engine::Vector3(space.worldToLocal * engine::Vector4(position, 1));
    if (engine::math::SqrMagnitude(forward) < 9.9999994e-11f) {
        t.SetLocalPosition(local);
        return;
    }
    const engine::Quaternion rotation = engine::math::LookRotation(forward, engine::math::Up);
    // Undoing the parent's rotation turns the world rotation into a local one; normalizing removes
    // the rounding error of the product.
    t.SetLocalPositionAndRotation(local, glm::normalize(space.inverseRotation * rotation));
}

void TruckTrail::SetHarvester(HarvesterMachine* harvester) {
    _harvester = harvester;
}

void TruckTrail::DoScaleAnim() {
    engine::Transform* model = m_TruckModel.Get();
    if (!model) return;
    // A tween still running would go on writing the scale and fight the new one, so it is stopped
    // before the model shrinks to zero.
    engine::Tween::Kill(*model);
    model->SetLocalScale(engine::Vector3(0));
    engine::Tween::Scale(*model, 1.0f, _scaleDuration).SetEase(_scaleCurve);
}

void TruckTrail::DoPunchAnimation(float delay) {
    engine::Transform* model = m_TruckModel.Get();
    if (!model) return;
    engine::Tween::Kill(*model);
    // Stopping a tween midway leaves the model at whatever size it had reached, so the punch
    // starts again from full size.
    model->SetLocalScale(engine::Vector3(1));
    const float s = m_AnimData.ToScale;
    engine::Tween::PunchScale(*model, engine::Vector3(s), m_AnimData.Duration, m_AnimData.Vibratto,
                              m_AnimData.Elasticity)
        .SetDelay(delay);
}

void TruckTrail::KillAnimations() {
    if (engine::Transform* model = m_TruckModel.Get()) engine::Tween::Kill(*model);
}

void TruckTrail::DropHarvest(std::int64_t dropValue) {
    if (!m_HarvestData || !m_HarvestData->HarvestType) return;
    // Without a spawn point of its own, the truck's transform marks where the sheaf appears.
    const engine::Transform& point = _sheafSpawnPoint ? *_sheafSpawnPoint : transform();
    SheafManager* sheaves = SheafManager::Instance();
    if (!sheaves) {
        engine::Log::Warning(SceneExt::ComponentName(*this) + "no SheafManager; the cargo is lost");
        return;
    }
    if (Sheaf* sheaf = sheaves->SpawnSheaf(*m_HarvestData->HarvestType))
        sheaf->Initialize(point.position(), point.rotation(), dropValue);
}

void TruckTrail::Explode(float minForce, float maxForce, std::int64_t dropValue) {
    TruckPart::Explode(minForce, maxForce, dropValue);
    // The drop reads the truck's current place, so it has to happen before Decommission sends the
    // truck far away.
    DropHarvest(dropValue);
    SetParentConnection(nullptr);
}

void TruckTrail::Commission() {
    TruckPart::Commission();
    // An animation cut short by the last Decommission may have left the model part-sized or at
    // zero, which would carry over to the next use.
    if (engine::Transform* model = m_TruckModel.Get()) model->SetLocalScale(engine::Vector3(1));
}

void TruckTrail::Decommission() {
    RemoveModel();
    KillAnimations();
    transform().SetPosition(_farAway);
    TruckPart::Decommission();
}

} // namespace game
