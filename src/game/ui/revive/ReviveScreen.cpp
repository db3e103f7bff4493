/*
 * Runs the countdown of the revive offer and passes its outcome to GameFlow. Each showing refills
 * the clock and clears _ended. After that the two buttons, the clock running out and
 * Hub::ReviveCancelled all compete, and whichever sets _ended first decides. Accepting goes to
 * GameFlow::RevivePlayer; the other outcomes meet in CancelRevive.
 */
#include "game/ui/revive/ReviveScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/framework/StringCache.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"
#include "game/ui/screens/UIManager.h"

namespace game {

void ReviveScreen::OnCreated() {
    if (reviveBtn) Bind(reviveBtn->onClick.Subscribe([this](const engine::Unit&) { OnReviveBtnClick(); }));
    if (noThanksBtn)
        Bind(noThanksBtn->onClick.Subscribe([this](const engine::Unit&) { OnNoThanksBtnClick(); }));
    // The game manager's own timeout ended the offer: the screen goes without asking again.
    Bind(Hub::ReviveCancelled.Subscribe([this](const engine::Unit&) {
        if (IsActive()) CancelRevive();
    }));
}

void ReviveScreen::OnShowBegin() {
    for (auto& text : outlineTextForColorize)
        if (text) text->SetUnderlayColor(_elementsColor);
    for (auto& image : imagesForColorize)
        if (image) image->SetColor(_elementsColor);
    _timerCounter = reviveTime;
    _ended = false;
    if (timerRoot) timerRoot->SetActive(true);
    for (engine::Button* b : {reviveBtn.Get(), noThanksBtn.Get()})
        if (b) b->SetInteractable(true);
    if (reviveBtn) reviveBtn->gameObject().SetActive(true);
    if (noThanksBtn) noThanksBtn->gameObject().SetActive(false);
    ShowTime();
}

void ReviveScreen::ShowTime() {
    // The fill is the share of time left: 2 s of 5 gives 0.4. The text rounds up, so 1.2 s reads 2
    // and 0 appears only when the time is spent.
    if (timerImage)
        timerImage->SetFillAmount(reviveTime > 0 ? std::max(0.0f, _timerCounter) / reviveTime : 0);
    if (timerText)
        timerText->SetText(
            StringCache::CachedString(static_cast<int>(std::ceil(std::max(0.0f, _timerCounter)))));
}

void ReviveScreen::Update() {
    if (!IsActive() || _ended) return;
    _timerCounter -= engine::Time::deltaTime;
    ShowTime();
    // With the defaults this comes true once 3.5 s or less remain (5 - 1.5).
    if (noThanksBtn && !noThanksBtn->gameObject().activeSelf() &&
        _timerCounter <= reviveTime - noThanksBtnShowDelay)
        noThanksBtn->gameObject().SetActive(true);
    if (_timerCounter <= 0) CancelRevive();
}

void ReviveScreen::OnReviveBtnClick() {
    if (_ended) return;
    // Set before the calls below, so a ReviveCancelled arriving during them cannot turn the
    // acceptance into a cancel.
    _ended = true;
    Hub::PlayBtnClick.Fire();
    UIManager::HideAllScreens();
    if (GameFlow* flow = GameFlow::Instance()) flow->RevivePlayer();
}

void ReviveScreen::OnNoThanksBtnClick() {
    Hub::PlayBtnClick.Fire();
    HideControls();
    CancelRevive();
}

void ReviveScreen::CancelRevive() {
    if (_ended) return;
    _ended = true;
    HideControls();
    GameFlow* flow = GameFlow::Instance();
    // When the flow has already left Revive there is nothing to cancel there, and only the screen
    // closes.
    if (flow && flow->CurrentState() == GameState::Revive) flow->CancelRevive();
    UIManager::HideScreen(EScreenType::ReviveScreen);
    // Shown beside the stack (no manager): it still goes.
    Hide();
}

void ReviveScreen::HideControls() {
    if (timerRoot) timerRoot->SetActive(false);
    if (reviveBtn) reviveBtn->gameObject().SetActive(false);
    if (noThanksBtn) noThanksBtn->gameObject().SetActive(false);
}

} // namespace game
