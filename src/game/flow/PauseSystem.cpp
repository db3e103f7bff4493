#include "game/flow/PauseSystem.h"

#include "engine/core/Time.h"
#include "engine/reactive/Dispatcher.h"
#include "game/records/Hub.h"

namespace game {

void PauseSystem::Awake() {
    Bind(Hub::GameplayEntered.Subscribe([this](GameState) { _gameplayRunning = true; }));
    Bind(Hub::GameplayExited.Subscribe([this](const engine::Unit&) { _gameplayRunning = false; }));
    Bind(Hub::PauseStateChanged.Subscribe(
        [](bool paused) { engine::Time::timeScale = paused ? 0.0f : 1.0f; }));
    Bind(engine::Dispatcher::EveryApplicationFocus().Subscribe([this](bool focused) {
        if (!focused) OnLeaving();
    }));
    Bind(engine::Dispatcher::EveryApplicationPause().Subscribe([this](bool paused) {
        if (paused) OnLeaving();
    }));
}

void PauseSystem::OnLeaving() {
    if (_gameplayRunning) Hub::PauseStateChanged.Fire(true);
}

} // namespace game
