#pragma once
// One renderer of a truck part with its opaque material, and whether it shows the owner's colour.
#include <memory>

#include "engine/core/Object.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace game {

struct RenderData {
    engine::Ref<engine::MeshRenderer> Renderer;
    std::shared_ptr<engine::Material> Material;
    bool HasColor = false;
};

} // namespace game
