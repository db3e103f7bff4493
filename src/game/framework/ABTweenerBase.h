#pragma once
// What the A/B tweeners share beyond the contract: they run on the frame update, stop and disable
// alike, treat both ends with one operation each, and keep the same run-time state. A member keeps
// only what differs.
#include <optional>

#include "game/framework/ABTweener.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABTweenerBase : public ABTweener, public IUpdatable {
public:
    using ABTweener::ABTweener;

    void DoA() override { Do(ABState::AState); }
    void DoB() override { Do(ABState::BState); }
    void ForceA() override { Force(ABState::AState); }
    void ForceB() override { Force(ABState::BState); }

    // Leaves the frame update; a mover also forgets the end it was heading to.
    void Stop() override;
    // Leaves the frame update only: a move cut short waits there for its next DoA / DoB.
    void OnDisable() override;

protected:
    // Start tweening toward an end; put the target at an end at once.
    virtual void Do(ABState end) = 0;
    virtual void Force(ABState end) = 0;

    // The end becomes current and its signal fires.
    void Reach(ABState end, bool forced);
    void SetHeading(ABState end);
    // Ends a mover's move where it stands and names the end it was heading to: none when it was
    // stopped earlier in this pass. It leaves the update first, so a handler of the arrival may
    // start the next move at once.
    std::optional<ABState> EndMove();
    // A step the tween type cannot take drops the tweener from the update.
    template <class T> bool Stepped(const std::optional<T>& next) {
        if (!next) UpdateSystem::StopUpdate(this);
        return next.has_value();
    }

    // The end a mover heads to (the scaler keeps its own pair, which Stop leaves alone).
    bool _aDest = false;
    bool _bDest = false;
    double _startTime = 0; // when the current leg started (after its delay)
    float _delay = 0;      // left before the current leg starts
};

} // namespace game
