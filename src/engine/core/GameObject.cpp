/*
 * Builds and tears down an object with its components and children, and carries activation through
 * the tree. SetActive and Attach wake components once their object is active in the hierarchy;
 * enabling and disabling go through the scene. On activation an object's own components come
 * before its children, and each step checks the flags again, since a callback may change them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    // Room for the transform and a few components at once: growing the list one by one would leave
    // holes between an object's parts (a field's plants are built one after another).
    _components.reserve(4);
    auto t = std::make_unique<Transform>(*this);
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first: their transforms point at ours.
    auto children = std::move(_transform->_children);
    for (Transform* c : children) delete &c->gameObject();
    while (_components.size() > 1) _components.pop_back();
    // Only the transform, at index 0, is left by now; the other components went back to front
    // while it still existed.
    _components.clear();
}

// An object without a parent counts as under an active one, unless it is still floating.
bool GameObject::ParentActive() const {
    Transform* p = _transform->parent();
    return p ? p->gameObject()._activeInHierarchy : !_floating;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive(ParentActive());
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf && !_destroying;
    // An unchanged state ends the walk here, so the children are not visited.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now) {
        // Awake may deactivate the object again (or add components); re-check after each call.
        std::size_t n = _components.size();
        // The count is fixed on entry: a component added by an Awake is woken by Attach, as the
        // active flag is already set. Indexes stay usable when the list grows; iterators might
        // not.
        for (std::size_t i = 0; i < n && i < _components.size(); ++i) {
            if (!_activeInHierarchy) return;
            Component* c = _components[i].get();
            if (c->_destroying) continue;
            if (!c->_awoken) {
                // Set first, so a nested activation inside Awake cannot call it a second time.
                c->_awoken = true;
                c->Awake();
            }
            if (_activeInHierarchy && c->_enabled && !c->_live && !c->_destroying)
                _scene->ComponentEnabled(*c);
        }
        for (std::size_t i = 0; i < _transform->_children.size(); ++i) {
            if (!_activeInHierarchy) return;
            _transform->_children[i]->gameObject().RefreshActive(true);
        }
    } else {
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_live) _scene->ComponentDisabled(*c);
        }
        for (std::size_t i = 0; i < _transform->_children.size(); ++i)
            _transform->_children[i]->gameObject().RefreshActive(false);
    }
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    _triggerEvents |= c->_triggerEvents;
    // Listed before Awake runs, so Awake can already find it with GetComponent. On an inactive
    // object, RefreshActive wakes it later.
    _components.push_back(std::move(owned));
    if (!_activeInHierarchy) return;
    c->_awoken = true;
    c->Awake();
    if (_activeInHierarchy && c->_enabled && !c->_live && !c->_destroying) _scene->ComponentEnabled(*c);
}

void GameObject::DetachComponent(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [c](auto& p) { return p.get() == c; });
    if (it != _components.end()) _components.erase(it);
}

} // namespace engine
