#pragma once
// Draws a Mesh at its GameObject's transform with one material per sub-mesh.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCasting : std::uint8_t { Off, On };

class MeshRenderer : public Component {
public:
    explicit MeshRenderer(GameObject& owner) : Component(owner) {}
    MeshRenderer(GameObject& owner, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    // Slot i draws sub-mesh i; a mesh with more sub-meshes than slots reuses the last slot.
    const std::vector<std::shared_ptr<Material>>& materials() const { return _materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { _materials = std::move(materials); }
    const std::shared_ptr<Material>& material() const;
    void SetMaterial(std::shared_ptr<Material> material);

    // A copy of the overrides is kept, as a mainstream engine's renderer does.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    const MaterialPropertyBlock& propertyBlock() const { return _block; }

    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;

    // The mesh's sphere in world space (scaled by the largest axis of the transform).
    BoundingSphere worldBoundingSphere() const;

    void OnEnable() override;
    void OnDisable() override;
    int registrySlot = -1; // internal

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<std::shared_ptr<Material>> _materials;
    MaterialPropertyBlock _block;
};

} // namespace engine
