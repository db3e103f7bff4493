#pragma once
// Tweens a UI graphic's colour toward `_aColor` or `_bColor`. For Lerp `_durationSpeed` is a
// duration, applied from the colour each frame has reached; for MoveTowards a speed per second.
#include "engine/tween/Tween.h"
#include "game/framework/ABTweenerBase.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABColorTweener : public ABTweenerBase {
public:
    using ABTweenerBase::ABTweenerBase;

    engine::Color _aColor{};
    engine::Color _bColor{};
    engine::TweenTarget<engine::Color> _graphicToTween;
    TweenType _tweenType = TweenType::MoveTowards;
    float _durationSpeed = 1;

    void OnSystemUpdate(float deltaTime) override;

private:
    void Do(ABState end) override;
    // Signal with forced true, leaving CurrentState as it was.
    void Force(ABState end) override;

    engine::Color _destColor{};
};

} // namespace game
