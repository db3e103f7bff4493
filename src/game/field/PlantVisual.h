#pragma once
// The look of one plant: an instance in its field's batch for the plant's mesh, added while the
// plant is on the field and removed when it is gathered. A plant outside any field (no PlantBatches
// above it) simply is not drawn.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/InstancedBatch.h"

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace game {

class PlantBatches;

class PlantVisual : public engine::Component {
public:
    PlantVisual(engine::GameObject& owner, std::shared_ptr<engine::Mesh> mesh,
                std::shared_ptr<engine::Material> material, engine::Color color = {})
        : engine::Component(owner), _mesh(std::move(mesh)), _material(std::move(material)), _color(color) {}

    // The plant's node moved or turned (bending).
    void Refresh();
    bool IsShown() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::Mesh> _mesh;
    std::shared_ptr<engine::Material> _material;
    engine::Color _color;
    engine::Ref<PlantBatches> _batches;
    engine::Ref<engine::InstancedBatch> _batch;
    engine::InstanceHandle _handle;
    bool _looked = false;
};

} // namespace game
