#include "game/flow/Matchmaker.h"

#include <algorithm>
#include <cmath>

#include "game/opponents/PlayerData.h"
#include "game/records/Hub.h"

namespace game {
namespace {
// Highest amount first; a not-a-number amount counts as the lowest.
bool HigherScore(double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a > b;
}
} // namespace

Matchmaker::Matchmaker(engine::GameObject& owner) : engine::Component(owner) {
    _buffer.reserve(4);
    _scored.reserve(4);
}

void Matchmaker::Awake() {
    // The spawner keeps filling the same set every match; hold on to it, not to a copy.
    Bind(Hub::PlayersAvailable.Subscribe([this](const PlayerDataList* players) { _players = players; }));
    Bind(Hub::GameplayEntered.Subscribe([this](GameState) { StartRanking(); }));
    Bind(Hub::GameplayExited.Subscribe([this](const engine::Unit&) { StopRanking(); }));
}

void Matchmaker::OnDisable() {
    if (_running) StopRanking();
}

void Matchmaker::StartRanking() {
    _running = true;
    UpdateSystem::StartUpdate(this);
}

void Matchmaker::StopRanking() {
    _running = false;
    UpdateSystem::StopUpdate(this);
    Publish();
}

void Matchmaker::OnSystemUpdate(float) {
    Publish();
}

void Matchmaker::Publish() {
    if (!_players) return;
    _scored.clear();
    for (PlayerData* p : *_players)
        if (p) _scored.emplace_back(p->Score(), p);
    std::sort(_scored.begin(), _scored.end(),
              [](const auto& a, const auto& b) { return HigherScore(a.first, b.first); });
    _buffer.clear();
    for (const auto& [score, p] : _scored) _buffer.push_back(p);
    Hub::LeaderboardUpdated.Fire(&_buffer);
}

} // namespace game
