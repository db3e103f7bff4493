#pragma once
// The cargo shown on a truck carrying a plant kind. Pooled; the trucks colour it with their
// owner's block and fade it with the truck.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/PoolElement.h"

namespace engine {
class Material;
class MaterialPropertyBlock;
class MeshRenderer;
class Transform;
} // namespace engine

namespace game {

class Prop : public PoolElement {
public:
    explicit Prop(engine::GameObject& owner) : PoolElement(owner) {}

    // A renderer as the template made it: its own material, and whether it takes the owner's colour.
    struct RenderData {
        engine::Ref<engine::MeshRenderer> renderer;
        std::shared_ptr<engine::Material> initialMaterial;
        bool HasColor = false;
    };

    // Authored
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    // Filled from _renderers when the prop is created, unless authored.
    std::vector<RenderData> _initialRenderData;

    // Child of `parent` at its origin, unturned, at unit scale.
    void AttachTo(engine::Transform* parent);
    void SetMatPropBlock(const engine::MaterialPropertyBlock& block);
    // Renderers that take the colour fade with `transparentColorMat`, the others with `transparentMat`.
    void SetRenderersToTransparent(const std::shared_ptr<engine::Material>& transparentColorMat,
                                   const std::shared_ptr<engine::Material>& transparentMat);
    // Initial materials back; overrides cleared on renderers that do not take the colour.
    void RestoreRenderers();

    void Awake() override;
    void Decommission() override;
};

} // namespace game
