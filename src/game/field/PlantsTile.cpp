/*
 * Puts a tile's plants onto the field by one of two routes. With bakedPlants set, the first enable
 * adds them to the shared FieldPlants as one unbroken run of numbers, and later enables and
 * disables just switch that run in and out of play. GenerateTile instead empties the tile, has
 * PlanTile draw a random layout, instantiates a template object for each place and adds up what
 * the plants are worth.
 */
#include "game/field/PlantsTile.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/field/FieldPlants.h"
#include "game/field/HarvestResource.h"
#include "game/field/PlantBatches.h"
#include "game/field/PlantVisual.h"
#include "game/field/TemplateRegistry.h"
#include "game/records/PlantData.h"

namespace game {
namespace {
// Lists a parent before its descendants and skips an inactive child together with everything below
// it.
void CollectActive(engine::Transform& node, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (engine::Transform* child : node.children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        out.emplace_back(&child->gameObject());
        CollectActive(*child, out);
    }
}
} // namespace

// Lays out a grid without touching the scene; all randomness comes through the two callbacks. The
// draws run in a fixed order per plant (template, x jitter, z jitter, then the modifiers), so
// reordering them changes the layout a seeded source gives.
void PlantsTile::PlanTile(const PlantData& kind, float sizeX, float sizeZ, int plantsCountX, int plantsCountZ,
                          float delta, std::vector<PlantPlacement>& out,
                          const std::function<int()>& drawPercent,
                          const std::function<float(float, float)>& drawRange) {
    out.clear();
    if (plantsCountX <= 0 || plantsCountZ <= 0) return;
    const PlantData* plantData = &kind;
    if (plantData->PlantTemplates().empty()) {
        engine::Log::Error(fmt::format("PlantsTile:: ({}) has no plant templates", plantData->Id()));
        return;
    }
    const float cx = sizeX / static_cast<float>(plantsCountX);
    const float cz = sizeZ / static_cast<float>(plantsCountZ);
    // With a single template no percentage is drawn, which also leaves the random sequence one
    // draw shorter per plant.
    const bool pick = plantData->PlantTemplates().size() >= 2;
    out.reserve(static_cast<std::size_t>(plantsCountX) * static_cast<std::size_t>(plantsCountZ));
    for (int i = 0; i < plantsCountX; ++i) {
        for (int j = 0; j < plantsCountZ; ++j) {
            PlantPlacement p;
            p.plantTemplate = &plantData->PlantTemplateFor(pick ? drawPercent() : 0);
            float jx = drawRange(-delta / 2, delta / 2);
            float jz = drawRange(-delta / 2, delta / 2);
            // Cell centres around the tile's origin: with sizeX 10 and 5 plants, cx is 2 and x
            // runs -4, -2, 0, 2, 4 before jitter. A delta of 0.5 then shifts each by up to 0.25
            // either way.
            p.position = {cx / 2 + cx * static_cast<float>(i) - sizeX / 2 + jx, 0,
                          cz / 2 + cz * static_cast<float>(j) - sizeZ / 2 + jz};
            for (const auto& m : plantData->PlantModifiers()) {
                float a = drawRange(m.valueFrom, m.valueTo);
                if (m.plantModifierType == EPlantModifier::Rotate)
                    p.yaw += a;
                else if (m.plantModifierType == EPlantModifier::Scale)
                    p.scale += a;
            }
            out.push_back(p);
        }
    }
}

PlantBatches* PlantsTile::Batches() {
    // A failed search is remembered as well, so a tile that first asks while outside a field does
    // not look again after being moved under one.
    if (!_lookedForBatches) {
        _lookedForBatches = true;
        _batches = GetComponentInParent<PlantBatches>();
    }
    return _batches.Get();
}

void PlantsTile::OnEnable() {
    if (!bakedPlants) return;
    PlantBatches* batches = Batches();
    if (!batches) return;
    // The records are added once; adding them on each enable would duplicate the plants and bring
    // gathered ones back.
    if (!_planted) {
        Plant(*batches);
        return;
    }
    FieldPlants& plants = batches->Plants();
    for (std::uint32_t i = 0; i < _plantCount; ++i) plants.SetInPlay(_firstPlant + i, true);
}

void PlantsTile::OnDisable() {
    if (!_planted) return;
    PlantBatches* batches = Batches();
    // Asking HasPlants first matters during teardown: Plants() would create the set again after
    // the field has dropped it.
    if (!batches || !batches->HasPlants()) return;
    FieldPlants& plants = batches->Plants();
    for (std::uint32_t i = 0; i < _plantCount; ++i) plants.SetInPlay(_firstPlant + i, false);
}

// The numbers a plant object under this tile would have had: its matrix from the tile's, its
// rotation and scale walked up the chain as the engine walks them, its sphere at its local centre.
void PlantsTile::Plant(PlantBatches& batches) {
    _planted = true;
    FieldPlants& plants = batches.Plants();
    const engine::Transform& tile = transform();
    const engine::Matrix4& tileWorld = tile.localToWorldMatrix();
    const engine::Quaternion tileRotation = tile.rotation();
    // Numbers are handed out in order of arrival, so this start and a count are enough to find the
    // tile's plants later.
    _firstPlant = plants.Count();
    FieldPlants::Placement p;
    p.kind = plantData;
    p.layer = plantLayer;
    const engine::Mesh* lastMesh = nullptr;
    const engine::Material* lastMaterial = nullptr;
    for (const BakedPlant& b : *bakedPlants) {
        const engine::Matrix4 local = glm::translate(engine::Matrix4(1), b.position) *
                                      glm::mat4_cast(b.rotation) * glm::scale(engine::Matrix4(1), b.scale);
        p.world = tileWorld * local;
        p.standing = tileRotation * b.rotation;
        engine::Vector3 scale = b.scale;
        // Scales multiply axis by axis up to the root, leaving out the rotations between levels: a
        // plant at 2 in a tile at 1.5 under a root at 1 gets 3.
        for (const engine::Transform* t = &tile; t; t = t->parent()) scale *= t->localScale();
        p.scale = scale;
        // The local centre lies one radius up from the plant's origin, so at uniform scale the
        // sphere rests on it: radius 0.5 at scale 2 puts the centre 1 unit up.
        p.center = engine::Vector3(p.world * engine::Vector4(0, b.radius, 0, 1));
        const engine::Vector3 size = glm::abs(scale);
        // A sphere cannot stretch, so the largest axis decides, with signs dropped: radius 0.5 and
        // scale (1, -2, 1.5) give 1.
        p.radius = std::fabs(b.radius) * std::max({size.x, size.y, size.z});
        // The batch is kept in p while neighbouring plants share a look, which spares a map search
        // for each. If the first plants have neither mesh nor material, p.batch stays null and
        // they are not drawn.
        if (b.mesh.get() != lastMesh || b.material.get() != lastMaterial) {
            lastMesh = b.mesh.get();
            lastMaterial = b.material.get();
            p.batch = batches.BatchFor(b.mesh, b.material);
        }
        plants.Add(p);
    }
    _plantCount = plants.Count() - _firstPlant;
}

void PlantsTile::GenerateTile() {
    // Set before Clear, which works on fieldRoot. Clearing also comes before the early returns, so
    // a count of zero or a missing kind leaves the tile emptied.
    fieldRoot = &transform();
    Clear();
    if (plantsCountX <= 0) return;
    if (!plantData) {
        engine::Log::Error(fmt::format("PlantsTile:: ({}) has no plant kind", gameObject().name()));
        return;
    }
    std::vector<PlantPlacement> plan;
    PlanTile(
        plan, [] { return engine::Random::Range(0, 100); },
        [](float a, float b) { return engine::Random::Range(a, b); });
    engine::Scene& scene = gameObject().scene();
    for (const auto& p : plan) {
        const engine::Prefab* plant = TemplateRegistry::Find(*p.plantTemplate);
        if (!plant) {
            engine::Log::Error(fmt::format("PlantsTile:: no plant template \"{}\"", *p.plantTemplate));
            continue;
        }
        engine::GameObject& copy = scene.Instantiate(*plant, fieldRoot.Get(), false);
        engine::Transform& t = copy.transform();
        t.SetLocalPosition(p.position);
        engine::Vector3 euler = t.localEulerAngles();
        // Yaw and scale add to what the template already has: a template at 30 degrees with a yaw
        // of 45 ends at 75, and an axis at 1 with a scale of 0.2 ends at 1.2.
        t.SetLocalEulerAngles({euler.x, euler.y + p.yaw, euler.z});
        t.SetLocalScale(t.localScale() + engine::Vector3(p.scale));
        // The copy woke before it was placed: its grid colliders and its resting pose are stale.
        std::vector<engine::Collider*> colliders;
        copy.GetComponentsInChildren(colliders, true);
        for (engine::Collider* c : colliders) c->RefreshPlacement();
        if (auto* resource = copy.GetComponent<HarvestResource>()) {
            resource->RecordRestRotation();
            if (PlantVisual* visual = resource->_visual.Get()) visual->Refresh();
        }
    }
    _totalPlantCost = CountPlantCost();
}

void PlantsTile::Clear() {
    engine::Transform* root = fieldRoot.Get();
    if (!root) return;
    std::vector<engine::Ref<engine::GameObject>> doomed;
    // Collected in full before anything is destroyed, since destroying nodes during the walk would
    // change the child lists being iterated.
    CollectActive(*root, doomed);
    engine::Scene& scene = gameObject().scene();
    for (auto& node : doomed) {
        engine::GameObject* go = node.Get();
        if (!go || go->name() == kCreatorName) continue; // gone with a parent, or the tools' own node
        scene.DestroyImmediate(*go);
    }
    _totalPlantCost = CountPlantCost();
}

std::int64_t PlantsTile::CountPlantCost() const {
    engine::Transform* root = fieldRoot.Get();
    if (!root) return 0;
    std::vector<HarvestResource*> resources;
    root->gameObject().GetComponentsInChildren(resources, true);
    std::int64_t total = 0;
    for (HarvestResource* r : resources)
        if (!r->IsSheaf() && r->gameObject().activeSelf()) total += r->PlantCost();
    return total;
}

} // namespace game
