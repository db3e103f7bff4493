/*
 * Splits a fade into a request that arms it and a frame step that carries it out. Do turns on what
 * the end enables, stores the target opacity, delay and rate, and joins the update. OnSystemUpdate
 * waits out the delay, steps the opacity and, once within tolerance, applies the end's switches
 * and signals. Force stops a running fade and sets opacity and switches at once.
 */
#include "game/framework/ABCanvasFader.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/TweenExt.h"

namespace game {

void ABCanvasFader::SetActive(bool active) {
    if (_cgGO)
        _cgGO->SetActive(active);
    else
        engine::Log::Error("ABCanvasFader:: the group's object is missing");
}

void ABCanvasFader::SetInteractable(bool interactable) {
    if (_cgInteractable.CanWrite())
        _cgInteractable.set(interactable);
    else
        engine::Log::Error("ABCanvasFader:: the group's interactivity is missing");
}

void ABCanvasFader::ApplySwitches(ABState end) {
    // The order of the switches is authored behaviour: at B, interactivity goes on before the
    // object may go off.
    if (end == ABState::AState) {
        if (_enableGOOnA) SetActive(true);
        if (_disableGOOnA) SetActive(false);
        if (_disableInteractivityOnA) SetInteractable(false);
        if (_enableInteractivityOnA) SetInteractable(true);
    } else {
        if (_enableGOOnB) SetActive(true);
        if (_enableInteractivityOnB) SetInteractable(true);
        if (_disableGOOnB) SetActive(false);
        if (_disableInteractivityOnB) SetInteractable(false);
    }
}

void ABCanvasFader::Do(ABState end) {
    const bool toA = end == ABState::AState;
    // Enabling switches act here, before the delay, so the object is active for the whole fade;
    // the disabling ones wait for ApplySwitches at the arrival.
    if (toA ? _enableGOOnA : _enableGOOnB) SetActive(true);
    if (toA ? _enableInteractivityOnA : _enableInteractivityOnB) SetInteractable(true);
    _delay = toA ? _delayBeforeA : _delayBeforeB;
    _durationSpeed = toA ? _durationSpeedToA : _durationSpeedToB;
    _startTime = engine::Time::time + _delay;
    _destAlpha = toA ? _aState : _bState;
    _nextState = end;
    UpdateSystem::StartUpdate(this);
}

void ABCanvasFader::Force(ABState end) {
    Stop();
    if (_cg.CanWrite())
        _cg.set(end == ABState::AState ? _aState : _bState);
    else
        engine::Log::Error("ABCanvasFader:: the group is missing");
    ApplySwitches(end);
}

void ABCanvasFader::OnSystemUpdate(float deltaTime) {
    if (_ignoreUpdateimeScale) deltaTime = engine::Time::frameDeltaTime;
    _delay -= deltaTime;
    // The frame that uses up the delay also takes a step: 0.03 left and a frame of 0.05 give
    // -0.02, which passes.
    if (_delay > 0) return;
    if (!_cg.CanRead() || !_cg.CanWrite()) {
        engine::Log::Error("ABCanvasFader:: the group is missing");
        UpdateSystem::StopUpdate(this);
        return;
    }
    const float t = _tweenType == TweenType::Lerp
                        ? static_cast<float>(engine::Time::time - _startTime) / _durationSpeed
                        : _durationSpeed * deltaTime;
    const auto alpha = TweenExt::DoOperation(_tweenType, _cg.get(), _destAlpha, t);
    if (!Stepped(alpha)) return;
    _cg.set(*alpha);
    if (std::fabs(*alpha - _destAlpha) > _tolerance) return;
    // Leaves the update before the signal, so a handler that starts the next fade stays in the
    // update.
    UpdateSystem::StopUpdate(this);
    const ABState end = _nextState == ABState::BState ? ABState::BState : ABState::AState;
    ApplySwitches(end);
    Reach(end, false);
}

} // namespace game
