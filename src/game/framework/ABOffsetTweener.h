#pragma once
// Tweens a UI rectangle's two insets from its anchors, linearly over `_tweenDuration`. The ends
// are authored as left-top and right-bottom margins; the right-bottom one is negated into the
// upper-right offset. Only the reached signals fire, and CurrentState is left alone.
#include "engine/tween/Tween.h"
#include "game/framework/ABTweenerBase.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABOffsetTweener : public ABTweenerBase {
public:
    using ABTweenerBase::ABTweenerBase;

    // x, y: the lower-left corner's offset; z, w: the upper-right corner's.
    engine::TweenTarget<engine::Vector4> _objToTween;
    float _tweenDuration = 1;
    engine::Vector2 _ALeftTop{0};
    engine::Vector2 _ARightBottom{0};
    engine::Vector2 _BLeftTop{0};
    engine::Vector2 _BRightBottom{0};

    void OnSystemUpdate(float deltaTime) override;

private:
    void Do(ABState end) override;
    // Silent: no signal.
    void Force(ABState end) override;
    void SetDestination(ABState end);

    engine::Vector2 _startOffsetMin{0};
    engine::Vector2 _startOffsetMax{0};
    engine::Vector2 _offsetMinDest{0};
    engine::Vector2 _offsetMaxDest{0};
};

} // namespace game
