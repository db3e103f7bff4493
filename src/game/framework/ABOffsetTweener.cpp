/*
 * Interpolates both insets of the rectangle by one elapsed fraction. Do captures the present
 * insets as the start, so a tween begun midway through another continues without a jump.
 * OnSystemUpdate writes the blend until the duration is over, then signals and stops, while Force
 * writes the destination directly.
 */
#include "game/framework/ABOffsetTweener.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {
namespace {
constexpr const char* kMissing = "ABOffsetTweener:: the rectangle to tween is missing";
}

void ABOffsetTweener::SetDestination(ABState end) {
    const bool toA = end == ABState::AState;
    _offsetMinDest = toA ? _ALeftTop : _BLeftTop;
    // Margins of 10 and 20 become an upper-right offset of -10, -20.
    _offsetMaxDest = -(toA ? _ARightBottom : _BRightBottom);
}

void ABOffsetTweener::Do(ABState end) {
    if (!_objToTween.CanRead()) {
        engine::Log::Error(kMissing);
        return;
    }
    SetDestination(end);
    const engine::Vector4 insets = _objToTween.get();
    _startOffsetMin = {insets.x, insets.y};
    _startOffsetMax = {insets.z, insets.w};
    _nextState = end;
    _startTime = engine::Time::time;
    UpdateSystem::StartUpdate(this);
}

void ABOffsetTweener::Force(ABState end) {
    SetDestination(end);
    if (_objToTween.CanWrite())
        _objToTween.set({_offsetMinDest, _offsetMaxDest});
    else
        engine::Log::Error(kMissing);
    _nextState = end;
    Stop();
}

void ABOffsetTweener::OnSystemUpdate(float) {
    if (!_objToTween.CanWrite()) {
        engine::Log::Error(kMissing);
        UpdateSystem::StopUpdate(this);
        return;
    }
    const float t = static_cast<float>(engine::Time::time - _startTime) / _tweenDuration;
    const float k = engine::math::Clamp01(t);
    _objToTween.set({_startOffsetMin + (_offsetMinDest - _startOffsetMin) * k,
                     _startOffsetMax + (_offsetMaxDest - _startOffsetMax) * k});
    // Tests the unclamped time after the write: at 1.2 the blend has used 1, so the destination is
    // in place before the signal.
    if (t < 1) return;
    (_nextState == ABState::BState ? OnBReached : OnAReached).Fire(false);
    Stop();
}

} // namespace game
