#include "game/flow/HeadlessSession.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/reactive/Dispatcher.h"
#include "game/flow/GameManager.h"

namespace game {

HeadlessSession::HeadlessSession(GameManager& manager, int matches) : _manager(manager), _matches(matches) {
    _subscription = manager.StateChanged().Subscribe([this](const GameManager::StateChange& change) {
        // Act on the next frame, the way a tap on a button would arrive.
        if (change.newGameState == GameState::MainMenu && !Done()) {
            engine::Dispatcher::Timer(0, [this] {
                _matchStartTime = engine::Time::time;
                _matchStartFrame = static_cast<long>(engine::Time::frameCount);
                _manager.StartGame();
            });
        } else if (change.newGameState == GameState::GameOver) {
            _summaries.push_back({_manager.LastGameOverReason(), _manager.RoundTime(),
                                  engine::Time::time - _matchStartTime,
                                  static_cast<long>(engine::Time::frameCount) - _matchStartFrame});
            if (!Done()) engine::Dispatcher::Timer(0, [this] { _manager.ShowMainMenu(); });
        }
    });
}

HeadlessSession::~HeadlessSession() {
    _subscription.Dispose();
}

std::string HeadlessSession::ToJson(const MatchSummary& s) {
    return fmt::format("{{\"result\": \"{}\", \"roundTime\": {:g}, \"gameSeconds\": {:.3f}, \"frames\": {}}}",
                       ToString(s.result), s.roundTime, s.gameSeconds, s.frames);
}

} // namespace game
