#pragma once
// Plays matches with nobody watching: from the main menu it starts a match, waits for its game over,
// goes back to the menu as a person would, and keeps one summary per match.
#include <string>
#include <vector>

#include "engine/core/Disposable.h"
#include "game/flow/GameState.h"

namespace game {

class GameManager;

class HeadlessSession {
public:
    struct MatchSummary {
        GameOverReason result = GameOverReason::Undefined;
        float roundTime = 0;
        double gameSeconds = 0;
        long frames = 0;
    };

    HeadlessSession(GameManager& manager, int matches);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    bool Done() const { return static_cast<int>(_summaries.size()) >= _matches; }
    const std::vector<MatchSummary>& Summaries() const { return _summaries; }
    // The summary as one JSON line (no newline).
    static std::string ToJson(const MatchSummary& s);

private:
    GameManager& _manager;
    int _matches;
    double _matchStartTime = 0;
    long _matchStartFrame = 0;
    std::vector<MatchSummary> _summaries;
    engine::Disposable _subscription;
};

} // namespace game
