/*
 * Starts, forces and steps a colour tween. Do only records the end's colour and the start time and
 * joins the update. Each OnSystemUpdate then reads the graphic's present colour, writes the next
 * one and, when that is close enough to the target, makes the end current, signals and leaves the
 * update.
 */
#include "game/framework/ABColorTweener.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/TweenExt.h"

namespace game {
namespace {
constexpr const char* kMissing = "ABColorTweener:: the graphic to tween is missing";
}

void ABColorTweener::Do(ABState end) {
    _startTime = engine::Time::time;
    _nextState = end;
    _destColor = end == ABState::AState ? _aColor : _bColor;
    UpdateSystem::StartUpdate(this);
}

void ABColorTweener::Force(ABState end) {
    Stop();
    if (!_graphicToTween.CanWrite()) {
        engine::Log::Error(kMissing);
        return;
    }
    const bool toA = end == ABState::AState;
    _graphicToTween.set(toA ? _aColor : _bColor);
    (toA ? OnAReached : OnBReached).Fire(true);
}

void ABColorTweener::OnSystemUpdate(float deltaTime) {
    if (!_graphicToTween.CanRead() || !_graphicToTween.CanWrite()) {
        engine::Log::Error(kMissing);
        UpdateSystem::StopUpdate(this);
        return;
    }
    const float t = _tweenType == TweenType::Lerp
                        ? static_cast<float>(engine::Time::time - _startTime) / _durationSpeed
                        : _durationSpeed * deltaTime;
    const auto next = TweenExt::DoOperation(_tweenType, _graphicToTween.get(), _destColor, t);
    if (!Stepped(next)) return;
    _graphicToTween.set(*next);
    const float dr = next->r - _destColor.r, dg = next->g - _destColor.g, db = next->b - _destColor.b,
                da = next->a - _destColor.a;
    // Squared distance over the four channels, so each must lie within about 0.00001 of the
    // target: a single channel off by 0.0001 gives 1e-8, and the tween goes on.
    if (dr * dr + dg * dg + db * db + da * da >= 1e-10f) return;
    Reach(_nextState == ABState::BState ? ABState::BState : ABState::AState, false);
    UpdateSystem::StopUpdate(this);
}

} // namespace game
