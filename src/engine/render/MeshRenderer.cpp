/*
 * Enters the renderer in the live list when enabled and takes it out when disabled or destroyed,
 * keeps its material slots, and carries its mesh's bounding sphere into world space.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

MeshRenderer::MeshRenderer(GameObject& owner, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : Component(owner), _mesh(std::move(mesh)) {
    if (material) _materials.push_back(std::move(material));
}

MeshRenderer::~MeshRenderer() {
    // The list holds raw pointers, so none may outlive its renderer; Remove does nothing if
    // OnDisable already ran.
    render::Live().renderers.Remove(this);
}

const std::shared_ptr<Material>& MeshRenderer::material() const {
    static const std::shared_ptr<Material> none;
    return _materials.empty() ? none : _materials[0];
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials[0] = std::move(material);
}

BoundingSphere MeshRenderer::worldBoundingSphere() const {
    if (!_mesh) return {transform().position(), 0};
    const Matrix4& m = transform().localToWorldMatrix();
    const BoundingSphere& s = _mesh->boundingSphere();
    // Compares squared axis lengths so that one root is enough: axes 1, 2 and 3 long give 9, so
    // scale 3.
    float scale = std::sqrt(std::max({math::SqrMagnitude(Vector3(m[0])), math::SqrMagnitude(Vector3(m[1])),
                                      math::SqrMagnitude(Vector3(m[2]))}));
    return {Vector3(m * Vector4(s.position, 1)), s.radius * scale};
}

void MeshRenderer::OnEnable() {
    render::Live().renderers.Add(this);
}
void MeshRenderer::OnDisable() {
    render::Live().renderers.Remove(this);
}

} // namespace engine
