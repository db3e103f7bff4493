#pragma once
// The instanced batches a field's plants are drawn with: one per plant look (mesh and material),
// made on first request as children of this object. Lives on the world's root, so the batches go
// with the field.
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

class PlantBatches : public engine::Component {
public:
    explicit PlantBatches(engine::GameObject& owner) : engine::Component(owner) {}

    // Side of the square chunks each batch culls by, in metres.
    float chunkSize = 16.0f;

    engine::InstancedBatch* BatchFor(const std::shared_ptr<engine::Mesh>& mesh,
                                     const std::shared_ptr<engine::Material>& material);
    // A world matrix in the batches' space. The world's root does not move once built, so the
    // inverse is worked out once.
    engine::Matrix4 ToBatchSpace(const engine::Matrix4& world);
    int BatchCount() const { return static_cast<int>(_batches.size()); }

private:
    std::map<std::pair<const engine::Mesh*, const engine::Material*>, engine::InstancedBatch*> _batches;
    engine::Matrix4 _worldToBatch{1};
    bool _hasInverse = false;
};

} // namespace game
