#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform, components and children.
// A GameObject owns its components and its children; its Scene owns it when it is at the top.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string_view Name() const override { return _name; }
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    int layer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer == _layer) return;
        _layer = layer;
        if (_layerWatched) ++s_layerChanges;
    }
    // Counts layer changes of watched objects, so a cache of their layers (the physics crop grid)
    // can tell when to read them again. Objects join with WatchLayer and stay watched.
    static std::uint64_t LayerChanges() { return s_layerChanges; }
    void WatchLayer() { _layerWatched = true; }
    // How many Rigidbody components this object holds (kept by Rigidbody itself), so searches
    // for a body can pass over the many objects that have none without asking each component.
    int bodyCount() const { return _bodyCount; }

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        owned->_triggerEvents = Component::TriggerEventsOf<T>();
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* child : _transform->children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Every trigger event some component here has listened to (Component::TriggerEvents); a removed
    // component's events stay in.
    std::uint8_t TriggerEventsHeard() const { return _triggerEvents; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class Rigidbody;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    bool ParentActive() const;
    void DetachComponent(Component* c);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _layerWatched = false;
    static inline std::uint64_t s_layerChanges = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    bool _floating = false; // being built by Instantiate, not yet in the hierarchy
    std::uint8_t _triggerEvents = 0;
    int _bodyCount = 0; // before _components: their destructors still read it
    Transform* _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace engine
