/*
 * Blends the camera's field of view linearly between two authored values when the skin screen
 * opens or closes. A hub signal records the ends and the start time and registers the component
 * for updates; each update sets the value, and the last one unregisters it.
 */
#include "game/presentation/SkinCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "game/records/Hub.h"

namespace game {

void SkinCamera::Awake() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    Bind(Hub::SkinScreenOpened.Subscribe(
        [this](const engine::Unit&) { InterpolateFOVTo(_mainMenuFOV, _skinFOV); }));
    Bind(Hub::SkinScreenClosed.Subscribe(
        [this](const engine::Unit&) { InterpolateFOVTo(_skinFOV, _mainMenuFOV); }));
}

void SkinCamera::InterpolateFOVTo(float startFOV, float targetFOV) {
    _startFOV = startFOV;
    _targetFOV = targetFOV;
    // A call during a running blend replaces its ends and restarts its clock.
    _startTime = engine::Time::time;
    _interpolating = true;
    UpdateSystem::StartUpdate(this);
}

void SkinCamera::StopInterpolation() {
    // The field of view stays at the value reached.
    _interpolating = false;
    UpdateSystem::StopUpdate(this);
}

void SkinCamera::OnDisable() {
    StopInterpolation();
}

void SkinCamera::OnDestroy() {
    UpdateSystem::StopUpdate(this);
}

void SkinCamera::OnSystemUpdate(float) {
    const float elapsed = static_cast<float>(engine::Time::time - _startTime);
    // Opening with the defaults, 0.25 s in: t = 0.25 and 60 + (24 - 60) * 0.25 = 51. A duration of
    // zero or less jumps to the target at the first update.
    const float t = _duration > 0 ? engine::math::Clamp01(elapsed / _duration) : 1.0f;
    if (engine::Camera* camera = _camera.Get())
        camera->fieldOfView = _startFOV + (_targetFOV - _startFOV) * t;
    if (t >= 1) StopInterpolation();
}

} // namespace game
