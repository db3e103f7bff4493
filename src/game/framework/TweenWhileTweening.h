#pragma once
// Drives a group of A/B tweeners from another tweener: toward B while it moves and back to A when
// it completes, or the other way round with `_inverted`. Only ABMover and ABLocalMover fire both
// signals it listens to. It subscribes when it wakes, so on an active object the events tweener
// comes with the constructor.
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/ABTweener.h"

namespace game {

class TweenWhileTweening : public engine::Component {
public:
    explicit TweenWhileTweening(engine::GameObject& owner, engine::Ref<Tweener> eventsTweener = {},
                                bool inverted = false,
                                std::vector<engine::Ref<ABTweener>> manipulatedTweeners = {});

    engine::Ref<Tweener> _eventsTweener;
    bool _inverted = false;
    std::vector<engine::Ref<ABTweener>> _manipulatedTweeners;

    void Awake() override;

private:
    void Drive(bool towardB);
};

} // namespace game
