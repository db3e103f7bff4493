#pragma once
// Visibility of many bounding spheres against one camera, for systems that switch work on and off
// with what the player can see. Spheres start invisible; each time the target camera is rendered
// (or Evaluate runs) every sphere whose visibility changed is reported once through onStateChanged.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

namespace engine {

struct CullingGroupEvent {
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    bool hasBecomeVisible() const { return isVisible && !wasVisible; }
    bool hasBecomeInvisible() const { return !isVisible && wasVisible; }
};

class CullingGroup {
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    void SetTargetCamera(Camera* camera) { _camera = camera; }
    Camera* targetCamera() const { return _camera.Get(); }

    // Returns the sphere's index. Indices stay put; remove by moving a sphere far away or SetCount.
    int Add(const BoundingSphere& sphere);
    void Set(int index, const BoundingSphere& sphere);
    const BoundingSphere& Get(int index) const { return _spheres[static_cast<std::size_t>(index)]; }
    // Keeps the first n spheres; new ones have radius -1, which never counts as visible.
    void SetCount(int n);
    int count() const { return static_cast<int>(_spheres.size()); }

    bool IsVisible(int index) const { return _visible[static_cast<std::size_t>(index)] != 0; }
    // Appends the indices of spheres that are (or are not) visible; returns how many.
    int QueryIndices(bool visible, std::vector<int>& out) const;

    std::function<void(const CullingGroupEvent&)> onStateChanged;

    // Tests every sphere; the device runs it when it renders the target camera.
    void Evaluate(const Frustum& frustum);
    // Tests against the target camera as it stands now (a headless loop has no device).
    void EvaluateNow();

    int registrySlot = -1; // internal

private:
    Ref<Camera> _camera;
    std::vector<BoundingSphere> _spheres;
    std::vector<std::uint8_t> _visible;
};

} // namespace engine
