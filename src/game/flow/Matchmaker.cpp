#include "game/flow/Matchmaker.h"

#include <algorithm>
#include <cmath>

#include "game/opponents/PlayerData.h"
#include "game/records/Hub.h"

namespace game {

Matchmaker::Matchmaker(engine::GameObject& owner) : engine::Component(owner) {
    _buffer.reserve(4);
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

bool Matchmaker::ByHarvestedAmount(const PlayerData* a, const PlayerData* b) {
    double x = a->Score(), y = b->Score();
    if (std::isnan(x)) return false;
    if (std::isnan(y)) return true;
    return x > y;
}

void Matchmaker::Publish() {
    if (!_players) return;
    _buffer.clear();
    for (PlayerData* p : *_players)
        if (p) _buffer.push_back(p);
    std::sort(_buffer.begin(), _buffer.end(), &ByHarvestedAmount);
    Hub::LeaderboardUpdated.Fire(&_buffer);
}

} // namespace game
