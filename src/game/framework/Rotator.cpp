/*
 * Turns a transform a little on each system update between enable and disable.
 */
#include "game/framework/Rotator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

void Rotator::OnEnable() {
    if (_randomizeDirection) _direction = engine::Random::value() > 0.5f ? 1 : -1;
    UpdateSystem::StartUpdate(this);
}

void Rotator::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void Rotator::Stop() {
    UpdateSystem::StopUpdate(this);
}

void Rotator::OnSystemUpdate(float deltaTime) {
    if (!_transform) {
        engine::Log::Error("Rotator:: the object to rotate is missing");
        // Unsubscribing keeps the error from repeating every update.
        UpdateSystem::StopUpdate(this);
        return;
    }
    // For 90 degrees per second, direction -1 and 0.02 seconds, the step is -1.8 degrees.
    const engine::Vector3 step = _rotation * (static_cast<float>(_direction) * deltaTime);
    _transform->SetLocalRotation(_transform->localRotation() * engine::math::Euler(step));
}

} // namespace game
