#pragma once
// Ranks every player of the match by harvested amount, every frame of the match, and publishes the
// ranking (best first) through LeaderboardUpdated.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/TraceSummary.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class Matchmaker : public engine::Component, public IUpdatable {
public:
    explicit Matchmaker(engine::GameObject& owner);
    void Awake() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;

    const PlayerDataList& Ranking() const { return _buffer; }

private:
    void StartRanking();
    void StopRanking();
    void Publish();
    const PlayerDataList* _players = nullptr;
    PlayerDataList _buffer;
    // Each player's score, read once a frame rather than at every comparison of the sort.
    std::vector<std::pair<double, PlayerData*>> _scored;
    bool _running = false;
};

} // namespace game
