/*
 * Carries a result screen from the game over event to the menu. Awake hides the root and
 * subscribes, with the derived class choosing the reason through SubscribeToGameOverCondition.
 * Show fills in the score and harvest before it announces itself, and the collect button hides the
 * screen before it asks for the main menu.
 */
#include "game/ui/gameover/GameOverBaseUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/StringCache.h"
#include "game/progress/GameData.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"
#include "game/records/MatchField.h"
#include "game/ui/gameover/GOHarvestPanelUI.h"

namespace game {

void GameOverBaseUI::Awake() {
    if (_root) _root->SetActive(false);
    if (_collectBtn)
        Bind(_collectBtn->onClick.Subscribe([this](const engine::Unit&) { OnCollectBtnClick(); }));
    Bind(Hub::HideAllScreens.Subscribe([this](const engine::Unit&) { Hide(); }));
    SubscribeToGameOverCondition();
}

void GameOverBaseUI::ShowOnGameOver(GameOverReason reason) {
    Bind(Hub::GameOver.Subscribe([this, reason](const GameOverData& data) {
        if (data.Reason == reason) Show();
    }));
}

void GameOverBaseUI::Start() {
    if (_titleText) _titleText->SetUnderlayColor(titleUnderlayColor);
}

void GameOverBaseUI::Show() {
    // Set before Shown goes out, so its listeners already find IsActive true.
    _isActive = true;
    if (_root) _root->SetActive(true);
    MatchField* match = MatchField::Instance();
    // With no match or a negative score no best is recorded, and the text shows zero.
    if (match && match->EarnedScore() >= 0) {
        GameData::SetBestPercentLevel(match->CurrentLevelId(), match->EarnedScore());
        // The percentage texts take one decimal.
        const float shown = std::floor(match->EarnedScore() * 10.0f) / 10.0f;
        // Rounded down, so 45.67 shows as 45.6 while the best keeps the full value.
        if (_scoreText) _scoreText->SetText(StringCache::GetPercentageString(shown));
    } else if (_scoreText) {
        _scoreText->SetText(StringCache::GetPercentageString(0.0f));
    }
    if (harvestPanelUI) harvestPanelUI->Init(match ? match->EarnedPlants() : nullptr);
    if (_collectBtn) _collectBtn->gameObject().SetActive(true);
    Shown.OnNext({});
    Hub::GameOverPopupShown.Fire();
}

void GameOverBaseUI::Hide() {
    // HideAllScreens also reaches screens that are not up; they must not send Hidden.
    if (!_isActive) return;
    _isActive = false;
    if (_root) _root->SetActive(false);
    Hidden.OnNext({});
}

void GameOverBaseUI::OnCollectBtnClick() {
    Hub::PlayBtnClick.Fire();
    Hide();
    if (GameFlow* flow = GameFlow::Instance()) flow->ShowMainMenu();
}

} // namespace game
