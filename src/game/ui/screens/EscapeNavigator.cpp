/*
 * Polls the Escape key every update and, only while GameFlow is in MainMenu, hands the press to
 * BackStack, asking for the exit popup when the stack had nothing to run.
 */
#include "game/ui/screens/EscapeNavigator.h"

#include "engine/input/Input.h"
#include "engine/reactive/Dispatcher.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"
#include "game/ui/screens/BackStack.h"

namespace game {

void EscapeNavigator::Awake() {
    Bind(engine::Dispatcher::EveryUpdate().Subscribe([this](const engine::Unit&) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnEscape();
    }));
}

void EscapeNavigator::OnEscape() {
    GameFlow* flow = GameFlow::Instance();
    if (!flow || flow->CurrentState() != GameState::MainMenu) return;
    if (!BackStack::GoBack()) Hub::RequestExitPopup.Fire();
}

} // namespace game
