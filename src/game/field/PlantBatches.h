#pragma once
// The instanced batches a field's plants are drawn with: one per plant look (mesh and material),
// made on first request as children of this object, and the field's plants themselves as packed
// records (FieldPlants). Lives on the world's root, so both go with the field.
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class InstancedBatch;
class Material;
class Mesh;
} // namespace engine

namespace game {

class FieldPlants;

class PlantBatches : public engine::Component {
public:
    explicit PlantBatches(engine::GameObject& owner);
    ~PlantBatches() override;

    // Side of the square chunks each batch culls by, in metres.
    float chunkSize = 16.0f;

    engine::InstancedBatch* BatchFor(const std::shared_ptr<engine::Mesh>& mesh,
                                     const std::shared_ptr<engine::Material>& material);
    // A world matrix in the batches' space. The world's root does not move once built, so the
    // inverse is worked out once.
    engine::Matrix4 ToBatchSpace(const engine::Matrix4& world);
    int BatchCount() const { return static_cast<int>(_batches.size()); }
    // The field's plants, made on first request.
    FieldPlants& Plants();
    bool HasPlants() const { return _plants != nullptr; }

    // The plants leave the physics world with the field.
    void OnDestroy() override;

private:
    std::map<std::pair<const engine::Mesh*, const engine::Material*>, engine::InstancedBatch*> _batches;
    engine::Matrix4 _worldToBatch{1};
    bool _hasInverse = false;
    std::unique_ptr<FieldPlants> _plants;
};

} // namespace game
