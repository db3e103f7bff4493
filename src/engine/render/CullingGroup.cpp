/*
 * Keeps a visibility flag beside each sphere, at the same index, and reports the flags that flip.
 * Evaluate does the comparing; EvaluateNow feeds it the target camera's present frustum. Set
 * changes a sphere but not its flag, so the effect shows at the next evaluation. The group stays
 * in the live registry from construction to destruction.
 */
#include "engine/render/CullingGroup.h"

#include "engine/render/Registry.h"

namespace engine {

CullingGroup::CullingGroup() {
    render::Live().cullingGroups.Add(this);
}

CullingGroup::~CullingGroup() {
    render::Live().cullingGroups.Remove(this);
}

int CullingGroup::Add(const BoundingSphere& sphere) {
    _spheres.push_back(sphere);
    _visible.push_back(0);
    return static_cast<int>(_spheres.size()) - 1;
}

void CullingGroup::Set(int index, const BoundingSphere& sphere) {
    if (index >= 0 && index < count()) _spheres[static_cast<std::size_t>(index)] = sphere;
}

void CullingGroup::SetCount(int n) {
    n = std::max(0, n);
    // Shrinking drops spheres without an event, even visible ones.
    _spheres.resize(static_cast<std::size_t>(n), BoundingSphere{Vector3(0), -1});
    _visible.resize(static_cast<std::size_t>(n), 0);
}

int CullingGroup::QueryIndices(bool visible, std::vector<int>& out) const {
    int found = 0;
    for (std::size_t i = 0; i < _visible.size(); ++i)
        if ((_visible[i] != 0) == visible) {
            out.push_back(static_cast<int>(i));
            ++found;
        }
    return found;
}

void CullingGroup::Evaluate(const Frustum& frustum) {
    for (std::size_t i = 0; i < _spheres.size(); ++i) {
        bool now = _spheres[i].radius >= 0 && frustum.Intersects(_spheres[i]);
        bool was = _visible[i] != 0;
        if (now == was) continue;
        // Stored before the callback, so IsVisible called from there already gives the new state.
        _visible[i] = now ? 1 : 0;
        if (onStateChanged) onStateChanged({static_cast<int>(i), now, was});
    }
}

void CullingGroup::EvaluateNow() {
    // Without a target camera the flags keep their last values.
    if (Camera* c = _camera.Get()) Evaluate(c->CalculateFrustum(c->aspect()));
}

} // namespace engine
