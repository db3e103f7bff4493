#pragma once
// The bots' harvesters: pooled copies of the bot template handed out to the spawner, plus any
// authored bots that live in the scene and are never pooled. Each pooled bot gets a TreeTicker
// running the bot tree the first time it is taken (unless its template brings one); it keeps the
// ticker, and the tree's state, from match to match.
#include <optional>
#include <vector>

#include "engine/bt/BehaviourTree.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace game {

class HarvesterMachine;

class AIPlayersManager : public engine::Component {
public:
    explicit AIPlayersManager(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<const engine::Prefab> _botTemplate;
    std::optional<engine::bt::TreeAsset> _botTree;
    std::vector<engine::Ref<HarvesterMachine>> m_PersistentBots;

    int Spawned() const { return static_cast<int>(_spawned.size()); }
    const std::vector<engine::Ref<HarvesterMachine>>& SpawnedBots() const { return _spawned; }

    // A bot from the pool of the bot template; null (and an error) when none can be taken.
    HarvesterMachine* SpawnMachine();
    // Persistent bots are only reset; pooled bots handed out are reset and go back to the pool;
    // any other harvester (the player's) is left alone.
    void DespawnPlayer(HarvesterMachine* player);
    static void ResetPlayer(HarvesterMachine& player);
    bool IsSpawned(const HarvesterMachine* player) const;
    bool IsPersistentBot(const HarvesterMachine* bot) const;
    // Every pooled bot handed out is reset and goes back to the pool.
    void DespawnAll();
    // Each persistent bot starts again where it stands.
    void RestartPersistentBots();

private:
    std::vector<engine::Ref<HarvesterMachine>> _spawned;
};

} // namespace game
