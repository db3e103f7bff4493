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

    // The end last reached, and the end being tweened to (or last tweened to).
    virtual ABState CurrentState() const { return _currentState; }
    virtual void SetCurrentState(ABState state) { _currentState = state; }
    virtual ABState NextState() const { return _nextState; }
    virtual void SetNextState(ABState state) { _nextState = state; }
    virtual void DoA() = 0;
    virtual void DoB() = 0;
    virtual void ForceA() = 0;
    virtual void ForceB() = 0;

protected:
    ABState _currentState = ABState::AState;
    ABState _nextState = ABState::AState;
};

} // namespace game
