#pragma once
// Blinks its harvester while the revive invincibility lasts: _invincibilityCycles + 1 half-cycles
// of the invincibility's length / _invincibilityCycles each, alpha rising from the minimum first.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class HarvesterMachine;

class InvincibilityBlinker : public engine::Component, public IUpdatable {
public:
    explicit InvincibilityBlinker(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    int _invincibilityCycles = 3;
    float _invMinAlpha = 0.3f;
    float _invMaxAlpha = 1;

    bool IsBlinking() const { return _blinking; }
    int CurrentCycle() const { return _currentInvincibilityCycle; }

    void Awake() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    void OnInvincibilityStarted();

    engine::Ref<HarvesterMachine> _harvester;
    int _currentInvincibilityCycle = 0;
    float _invCycleStartTime = 0;
    float _invCycleDuration = 0;
    bool _direction = true;
    bool _blinking = false;
};

} // namespace game
