#pragma once
// The contract of every A/B tweener: it drives one property between two authored ends. Game code
// holds ABTweener references; the author picks the member.
#include "game/framework/ABState.h"
#include "game/framework/Tweener.h"

namespace game {

class ABTweener : public Tweener {
public:
    using Tweener::Tweener;

    // True when the end was reached by ForceA / ForceB, false when reached by animation.
    Signal<bool> OnAReached{"OnAReached"};
    Signal<bool> OnBReached{"OnBReached"};

    virtual ABState CurrentState() const = 0;
    virtual void SetCurrentState(ABState state) = 0;
    virtual ABState NextState() const = 0;
    virtual void SetNextState(ABState state) = 0;
    virtual void DoA() = 0;
    virtual void DoB() = 0;
    virtual void ForceA() = 0;
    virtual void ForceB() = 0;
};

} // namespace game
