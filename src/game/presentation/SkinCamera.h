#pragma once
// Narrows the game camera's field of view while the skin screen is open and widens it again when
// it closes, over `_duration` seconds of game time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class Camera;
}

namespace game {

class SkinCamera : public engine::Component, public IUpdatable {
public:
    explicit SkinCamera(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    float _skinFOV = 24;
    float _mainMenuFOV = 60;
    float _duration = 1;
    engine::Ref<engine::Camera> _camera; // the camera on this object when unset

    void InterpolateFOVTo(float startFOV, float targetFOV);
    void StopInterpolation();
    bool IsInterpolating() const { return _interpolating; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    float _targetFOV = 0;
    float _startFOV = 0;
    double _startTime = 0;
    bool _interpolating = false;
};

} // namespace game
