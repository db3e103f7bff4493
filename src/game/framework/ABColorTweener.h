#pragma once
// Tweens a UI graphic's colour toward `_aColor` or `_bColor`. For Lerp `_durationSpeed` is a
// duration, applied from the colour each frame has reached; for MoveTowards a speed per second.
#include "engine/tween/Tween.h"
#include "game/framework/ABTweener.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABColorTweener : public ABTweener, public IUpdatable {
public:
    using ABTweener::ABTweener;

    engine::Color _aColor{};
    engine::Color _bColor{};
    engine::TweenTarget<engine::Color> _graphicToTween;
    TweenType _tweenType = TweenType::MoveTowards;
    float _durationSpeed = 1;

    void Stop() override;
    void DoA() override;
    void DoB() override;
    // Signal with forced true, leaving CurrentState as it was.
    void ForceA() override;
    void ForceB() override;

    void OnSystemUpdate(float deltaTime) override;
    void OnDisable() override;

private:
    void Start(ABState end);

    engine::Color _destColor{};
    double _startTime = 0;
};

} // namespace game
