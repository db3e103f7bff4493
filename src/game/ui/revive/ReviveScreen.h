#pragma once
// The revive offer: a countdown with a revive button and, after a short delay, a decline button.
// The offer ends once, whoever ends it: the buttons, the countdown, or the game manager's own
// timeout (after which the screen only takes itself away).
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/ui/screens/WindowUI.h"

namespace engine {
class Button;
class Text;
class UIImage;
} // namespace engine

namespace game {

class ReviveScreen : public WindowUI {
public:
    explicit ReviveScreen(engine::GameObject& owner) : WindowUI(owner) { WantUpdates(kUpdate); }

    // Authored
    float reviveTime = 5;
    float noThanksBtnShowDelay = 1.5f;
    engine::Ref<engine::GameObject> timerRoot;
    engine::Ref<engine::Button> reviveBtn;
    engine::Ref<engine::Button> noThanksBtn;
    engine::Ref<engine::UIImage> timerImage;
    engine::Ref<engine::Text> timerText;
    std::vector<engine::Ref<engine::UIImage>> imagesForColorize;
    std::vector<engine::Ref<engine::Text>> outlineTextForColorize;
    engine::Color _elementsColor{1, 1, 1, 1};

    EScreenType ScreenType() const override { return EScreenType::ReviveScreen; }
    float TimeLeft() const { return _timerCounter; }

    void OnReviveBtnClick();
    void OnNoThanksBtnClick();
    void CancelRevive();

    void Update() override;

protected:
    void OnCreated() override;
    void OnShowBegin() override;

private:
    void HideControls();
    void ShowTime();
    float _timerCounter = 0;
    bool _ended = false;
};

} // namespace game
