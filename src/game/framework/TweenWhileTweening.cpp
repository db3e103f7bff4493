/*
 * Relays the start and completion signals of one tweener to a list of A/B tweeners, which are told
 * to go to B or to A. Awake makes the subscriptions and Drive carries out each signal.
 */
#include "game/framework/TweenWhileTweening.h"

#include <utility>

#include "engine/core/Log.h"

namespace game {

TweenWhileTweening::TweenWhileTweening(engine::GameObject& owner, engine::Ref<Tweener> eventsTweener,
                                       bool inverted, std::vector<engine::Ref<ABTweener>> manipulatedTweeners)
    : engine::Component(owner), _eventsTweener(std::move(eventsTweener)), _inverted(inverted),
      _manipulatedTweeners(std::move(manipulatedTweeners)) {}

void TweenWhileTweening::Awake() {
    if (!_eventsTweener) {
        engine::Log::Warning("TweenWhileTweening:: no events tweener to follow");
        return;
    }
    // The two signals pass opposite flags: with `_inverted` false, the start calls DoB and the
    // completion DoA.
    Bind(_eventsTweener->OnStarted.Subscribe([this](const engine::Unit&) { Drive(!_inverted); }));
    Bind(_eventsTweener->OnComplete.Subscribe([this](const engine::Unit&) { Drive(_inverted); }));
}

void TweenWhileTweening::Drive(bool towardB) {
    for (const auto& tweener : _manipulatedTweeners) {
        // A missing entry is skipped, so the tweeners after it are still driven.
        if (!tweener) {
            engine::Log::Error("TweenWhileTweening:: a manipulated tweener is missing");
            continue;
        }
        if (towardB)
            tweener->DoB();
        else
            tweener->DoA();
    }
}

} // namespace game
