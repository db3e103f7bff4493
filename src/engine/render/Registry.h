#pragma once
// Internal to the render module: the live components of each kind, kept by OnEnable/OnDisable so a
// frame never walks the scene's hierarchy.
#include <algorithm>
#include <vector>

namespace engine {
class MeshRenderer;
class Camera;
class Light;
class InstancedBatch;
class ParticleSystem;
class TextMesh;
class CullingGroup;
} // namespace engine

namespace engine::render {

template <class T> struct LiveList {
    std::vector<T*> items;
    void Add(T* t) {
        if (t->registrySlot >= 0) return;
        t->registrySlot = static_cast<int>(items.size());
        // Grown in big steps: a match enables and disables renderers as pools hand them out.
        if (items.size() == items.capacity())
            items.reserve(std::max<std::size_t>(4096, items.capacity() * 2));
        items.push_back(t);
    }
    void Remove(T* t) {
        int slot = t->registrySlot;
        if (slot < 0) return;
        items[static_cast<std::size_t>(slot)] = items.back();
        items[static_cast<std::size_t>(slot)]->registrySlot = slot;
        items.pop_back();
        t->registrySlot = -1;
    }
};

struct Registry {
    LiveList<MeshRenderer> renderers;
    LiveList<Camera> cameras;
    LiveList<Light> lights;
    LiveList<InstancedBatch> batches;
    LiveList<ParticleSystem> particles;
    LiveList<TextMesh> texts;
    LiveList<CullingGroup> cullingGroups;
};

Registry& Live();

} // namespace engine::render
