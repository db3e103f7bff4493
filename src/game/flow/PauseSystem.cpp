/*
 * Turns Escape, lost focus and application pause into PauseStateChanged signals, and sets the time
 * scale from that same signal. Because _paused follows the signal, a pause or resume fired
 * elsewhere keeps Escape's toggle in step.
 */
#include "game/flow/PauseSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reactive/Dispatcher.h"
#include "game/records/Hub.h"

namespace game {

void PauseSystem::Awake() {
    Bind(Hub::GameplayEntered.Subscribe([this](GameState) { _gameplayRunning = true; }));
    Bind(Hub::GameplayExited.Subscribe([this](const engine::Unit&) { _gameplayRunning = false; }));
    Bind(Hub::PauseStateChanged.Subscribe([this](bool paused) {
        _paused = paused;
        engine::Time::timeScale = paused ? 0.0f : 1.0f;
    }));
    Bind(engine::Dispatcher::EveryUpdate().Subscribe([this](const engine::Unit&) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnEscape();
    }));
    Bind(engine::Dispatcher::EveryApplicationFocus().Subscribe([this](bool focused) {
        if (!focused) OnLeaving();
    }));
    Bind(engine::Dispatcher::EveryApplicationPause().Subscribe([this](bool paused) {
        if (paused) OnLeaving();
    }));
}

void PauseSystem::OnEscape() {
    // Checked first, so Escape can resume even after gameplay has ended; a new pause needs a
    // running match.
    if (_paused) {
        Hub::PauseStateChanged.Fire(false);
    } else if (_gameplayRunning) {
        Hub::PauseStateChanged.Fire(true);
    }
}

// May run twice for one departure; the second signal sets the same values here.
void PauseSystem::OnLeaving() {
    if (_gameplayRunning) Hub::PauseStateChanged.Fire(true);
}

} // namespace game
