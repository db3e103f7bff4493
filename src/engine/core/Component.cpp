/*
 * Covers a component's link to its owner, the handles bound to it and its enabled flag. A change
 * of that flag on an active object is handed to the scene.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Component::Component(GameObject& owner) : _gameObject(&owner) {}
Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}
std::string_view Component::Name() const {
    return _gameObject->Name();
}

void Component::Bind(Disposable d) {
    // Spent handles (fired timers, ended routines) need not wait for the end of the component.
    if (_bound.size() >= 16)
        _bound.erase(
            std::remove_if(_bound.begin(), _bound.end(), [](const Disposable& b) { return b.IsDisposed(); }),
            _bound.end());
    _bound.push_back(std::move(d));
}

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroying && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored even while the object is inactive, because GameObject::RefreshActive reads it on
    // activation. The _live tests below keep an enable or disable that was already delivered from
    // being sent again.
    _enabled = enabled;
    if (_destroying || !_gameObject->activeInHierarchy()) return;
    if (enabled && !_live)
        _gameObject->scene().ComponentEnabled(*this);
    else if (!enabled && _live)
        _gameObject->scene().ComponentDisabled(*this);
}

} // namespace engine
