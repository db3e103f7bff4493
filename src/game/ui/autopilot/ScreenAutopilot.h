#pragma once
// Answers the screens for the autopilot (headless and screenshot runs) the way a finger would: it
// taps a button's middle through the UI router, so the press takes the same path as a click. It
// takes the revive offer when the autopilot asks, presses a result screen's collect button once the
// screen has been up for _collectDelay seconds and, when it is to play (pressPlay), the main menu's
// play button once the menu has taken presses for _playDelay seconds.
#include <string>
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
class MainMenuUI;
class ReviveScreen;

class ScreenAutopilot : public engine::Component {
public:
    explicit ScreenAutopilot(engine::GameObject& owner) : engine::Component(owner) { WantUpdates(kUpdate); }

    // Authored
    engine::Ref<engine::UISystem> ui;
    engine::Ref<ReviveScreen> revive;
    std::vector<engine::Ref<GameOverBaseUI>> results;
    engine::Ref<MainMenuUI> menu;
    // Real seconds a result is looked at before collecting.
    float _collectDelay = 2.5f;
    // Off, the menu waits for somebody else to start the match (tests that start it themselves);
    // PlayFromMenu turns it on.
    bool pressPlay = false;
    // Real seconds the menu is looked at before playing.
    float _playDelay = 1;

    // Plays every match from the menu's play button. A field given (a tester's choice on the command
    // line) is the one the menu opens on and the one every press starts, whatever the list shows,
    // even a locked one: the press still goes through the button, which would otherwise scroll back
    // to the last open field.
    void PlayFromMenu(std::string levelId = {});
    // Taps the revive button when the offer is on screen; false when there is nothing to tap.
    bool TapRevive();
    // Taps the middle of `button` when it is shown and interactable; false otherwise.
    static bool Tap(engine::UIRouter& router, engine::Button& button);
    // Where a tap on `button` lands: the middle of its rectangle, in screen pixels.
    static engine::Vector2 ScreenCentre(const engine::Button& button);

    void Update() override;

private:
    void UpdateMenu();
    void UpdateResults();
    float _resultShownFor = 0;
    float _menuReadyFor = 0;
};

} // namespace game
