#pragma once
// Answers the screens for the autopilot (headless and screenshot runs) the way a finger would: it
// taps a button's middle through the UI router, so the press takes the same path as a click. It
// takes the revive offer when the autopilot asks, and presses a result screen's collect button once
// the screen has been up for _collectDelay seconds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class UISystem;
class UIRouter;
} // namespace engine

namespace game {

class GameOverBaseUI;
class ReviveScreen;

class ScreenAutopilot : public engine::Component {
public:
    explicit ScreenAutopilot(engine::GameObject& owner) : engine::Component(owner) { WantUpdates(kUpdate); }

    // Authored
    engine::Ref<engine::UISystem> ui;
    engine::Ref<ReviveScreen> revive;
    std::vector<engine::Ref<GameOverBaseUI>> results;
    // Real seconds a result is looked at before collecting.
    float _collectDelay = 2.5f;

    // Taps the revive button when the offer is on screen; false when there is nothing to tap.
    bool TapRevive();
    // Taps the middle of `button` when it is shown and interactable; false otherwise.
    static bool Tap(engine::UIRouter& router, engine::Button& button);
    // Where a tap on `button` lands: the middle of its rectangle, in screen pixels.
    static engine::Vector2 ScreenCentre(const engine::Button& button);

    void Update() override;

private:
    float _resultShownFor = 0;
};

} // namespace game
