/*
 * Runs scale legs and the bouncing between them. Do refills the repeat count and has SetUpLeg
 * prepare the target, duration, delay and start time; OnSystemUpdate waits out the delay, then
 * steps the scale. Without looping the move ends at its target. With looping, a scale near either
 * end signals, prepares the leg to the other end and lets CountLoop decide whether to go on.
 */
#include "game/framework/ABScaler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/TweenExt.h"

namespace game {

void ABScaler::SetUpLeg(ABState end) {
    const bool toA = end == ABState::AState;
    _destScale = toA ? _scaleA : _scaleB;
    // The start is the opposite authored end, not the present scale; only the types that work from
    // a duration use it.
    _startScale = toA ? _scaleB : _scaleA;
    _scaleDuration = toA ? _durationToA : _durationToB;
    _aScale = toA;
    _bScale = !toA;
    _nextState = end;
    _delay = toA ? _delayBeforeA : _delayBeforeB;
    _startTime = engine::Time::time + _delay;
}

void ABScaler::Do(ABState end) {
    _loopCountLeft = _loopCount;
    SetUpLeg(end);
    _isRunning = true;
    UpdateSystem::StartUpdate(this);
}

void ABScaler::Force(ABState end) {
    Stop();
    if (!_objToScale) {
        engine::Log::Error("ABScaler:: the object to scale is missing");
        return;
    }
    _objToScale->SetLocalScale(end == ABState::AState ? _scaleA : _scaleB);
    Reached(end, true);
}

void ABScaler::OnDisable() {
    Stop();
}

void ABScaler::SetScaleA(const engine::Vector3& scale) {
    _scaleA = scale;
    if (!_aScale) return;
    _destScale = scale;
    if (_objToScale) _startScale = _objToScale->localScale();
}

void ABScaler::SetScaleB(const engine::Vector3& scale) {
    _scaleB = scale;
    if (!_bScale) return;
    _destScale = scale;
    if (_objToScale) _startScale = _objToScale->localScale();
}

void ABScaler::OnSystemUpdate(float deltaTime) {
    if (_ignoreUpdateTimeScale) deltaTime = engine::Time::frameDeltaTime;
    _delay -= deltaTime;
    if (_delay > 0) return;
    if (!_objToScale) {
        engine::Log::Error("ABScaler:: the object to scale is missing");
        UpdateSystem::StopUpdate(this);
        return;
    }
    const bool towards = TweenExt::IsTowardsType(_tweenType);
    const float t = towards ? deltaTime * _scaleDuration
                            : static_cast<float>(engine::Time::time - _startTime) / _scaleDuration;
    const engine::Vector3 from = towards ? _objToScale->localScale() : _startScale;
    const auto next = TweenExt::DoOperation(_tweenType, from, _destScale, t);
    if (!Stepped(next)) return;
    // The clamped scale is both written and compared below, so arrival is judged by what the
    // object was given.
    const engine::Vector3 result = TweenExt::ClampToPositive(*next);
    _objToScale->SetLocalScale(result);

    if (!_loop) {
        // The tolerance is a squared length: 0.1 accepts a remaining distance of about 0.316, and
        // the scale stays where this step left it.
        if (engine::math::SqrMagnitude(result - _destScale) > _sqrTolerance) return;
        if (_aScale)
            Reached(ABState::AState, false);
        else if (_bScale)
            Reached(ABState::BState, false);
        // After the signal: a move that its handler starts here is cancelled.
        _isRunning = false;
        UpdateSystem::StopUpdate(this);
        return;
    }
    // Either end counts, whichever way the leg runs, including the end it has just left.
    if (engine::math::SqrMagnitude(result - _scaleA) <= _sqrTolerance) {
        // Fired directly, not through Reached, so a looped arrival leaves CurrentState alone and
        // is not silenced by it.
        OnAReached.Fire(false);
        SetUpLeg(ABState::BState);
        CountLoop();
    } else if (engine::math::SqrMagnitude(result - _scaleB) <= _sqrTolerance) {
        OnBReached.Fire(false);
        SetUpLeg(ABState::AState);
        CountLoop();
    }
}

void ABScaler::CountLoop() {
    if (_infiniteLoop) return;
    // Tests before it counts: a _loopCount of 2 drops to 1, then 0, and the third arrival stops
    // the scaler.
    if (_loopCountLeft < 1)
        Stop();
    else
        --_loopCountLeft;
}

void ABScaler::Reached(ABState end, bool forced) {
    if (_currentState != end) Reach(end, forced);
}

} // namespace game
