/*
 * Fades a harvester's alpha up and down once it signals that its invincibility has begun. Awake
 * finds the harvester on the same object and subscribes; the signal's handler sets the timing and
 * joins the updates, which derive alpha from the clock and leave when the cycle count runs out.
 */
#include "game/harvester/InvincibilityBlinker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/framework/SceneExt.h"
#include "game/harvester/HarvesterMachine.h"

namespace game {

void InvincibilityBlinker::Awake() {
    _harvester = GetComponent<HarvesterMachine>();
    if (!_harvester) {
        engine::Log::Error(SceneExt::ComponentName(*this) + "needs a HarvesterMachine on its object");
        return;
    }
    Bind(_harvester->InvincibilityStarted.Subscribe(
        [this](const engine::Unit&) { OnInvincibilityStarted(); }));
}

void InvincibilityBlinker::OnInvincibilityStarted() {
    // Also guards the division below, which would fail on zero cycles.
    if (_invincibilityCycles < 1) {
        engine::Log::Warning(SceneExt::ComponentName(*this) + "fewer than one blink cycle; not blinking");
        return;
    }
    // A window of 2 s over 3 cycles gives about 0.67 s for each half-cycle.
    _invCycleDuration = _harvester->InvincibilityDuration() / static_cast<float>(_invincibilityCycles);
    _invCycleStartTime = static_cast<float>(engine::Time::time);
    _currentInvincibilityCycle = 0;
    _direction = true;
    _blinking = true;
    UpdateSystem::StartUpdate(this);
}

void InvincibilityBlinker::OnSystemUpdate(float) {
    HarvesterMachine* harvester = _harvester.Get();
    if (!harvester) return;
    const float now = static_cast<float>(engine::Time::time);
    // A zero-length window ends each half-cycle at once.
    const float t = _invCycleDuration > 0 ? (now - _invCycleStartTime) / _invCycleDuration : 1.0f;
    // Clamped so that a late frame lands exactly on the end alpha, while the unclamped t decides
    // whether the half-cycle is over.
    const float k = engine::math::Clamp01(t);
    const float alpha = _direction ? engine::math::Lerp(_invMinAlpha, _invMaxAlpha, k)
                                   : engine::math::Lerp(_invMaxAlpha, _invMinAlpha, k);
    harvester->SetAlpha(alpha);
    if (t < 1) return;
    ++_currentInvincibilityCycle;
    _direction = !_direction;
    if (_currentInvincibilityCycle > _invincibilityCycles) {
        _blinking = false;
        UpdateSystem::StopUpdate(this);
    } else {
        // Counted from this frame rather than from the planned end, so a slow frame's overshoot
        // lengthens the whole blink instead of shortening the next half-cycle.
        _invCycleStartTime = now;
    }
}

void InvincibilityBlinker::OnDisable() {
    _blinking = false;
    UpdateSystem::StopUpdate(this);
}

} // namespace game
