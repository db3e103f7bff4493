/*
 * Owns what a field's plants share: one batch per mesh and material pair, the cached matrix into
 * batch space, and the FieldPlants records, built on demand.
 */
#include "game/field/PlantBatches.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/InstancedBatch.h"
#include "game/field/FieldPlants.h"

namespace game {

PlantBatches::PlantBatches(engine::GameObject& owner) : engine::Component(owner) {}

PlantBatches::~PlantBatches() = default;

FieldPlants& PlantBatches::Plants() {
    if (!_plants) _plants = std::make_unique<FieldPlants>(*this);
    return *_plants;
}

void PlantBatches::OnDestroy() {
    // Tiles disabled after this find HasPlants() false and stop there; a call to Plants() would
    // build a new, empty set.
    _plants.reset();
}

engine::InstancedBatch* PlantBatches::BatchFor(const std::shared_ptr<engine::Mesh>& mesh,
                                               const std::shared_ptr<engine::Material>& material) {
    if (!mesh || !material) return nullptr;
    // Keyed by address, so two meshes with equal content but separate objects get separate
    // batches.
    auto key = std::make_pair(mesh.get(), material.get());
    if (auto it = _batches.find(key); it != _batches.end()) return it->second;
    auto& holder = gameObject().scene().CreateGameObject("PlantBatch " + mesh->name, &transform());
    auto& batch = holder.AddComponent<engine::InstancedBatch>(mesh, material, chunkSize);
    _batches.emplace(key, &batch);
    return &batch;
}

engine::Matrix4 PlantBatches::ToBatchSpace(const engine::Matrix4& world) {
    if (!_hasInverse) {
        _worldToBatch = transform().worldToLocalMatrix();
        _hasInverse = true;
    }
    return _worldToBatch * world;
}

} // namespace game
