#pragma once
// Puts the player's harvester and the bots on the field when gameplay begins, keeps the match's
// player records (name, harvester, skin) by player index, respawns an exploded bot at a safe spawn
// point, tops the bots up after the player is revived and clears everything when gameplay data is
// reset. Bot names come from PlayerNames, without repetition within a cycle.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/TraceSummary.h"

namespace engine {
class Transform;
}

namespace game {

class AIPlayersManager;
class HarvesterMachine;
class PlayerData;
class PlayerNames;
class PlayField;

class HarvesterSpawner : public engine::Component {
public:
    explicit HarvesterSpawner(engine::GameObject& owner);
    ~HarvesterSpawner() override;

    // Authored
    float m_SafeSpawnRadius = 1;
    // The square of m_SafeSpawnRadius, the value the safety test uses; SetSafeSpawnRadius keeps both.
    float _sqrSafeSpawnRadius = 1;
    engine::Ref<HarvesterMachine> _playerMachine;
    engine::Ref<AIPlayersManager> _aiManager;
    std::shared_ptr<PlayerNames> _playerNames; // required
    // The field to spawn on in place of the match's (tools and tests that run without one).
    engine::Ref<PlayField> m_Field;

    void SetSafeSpawnRadius(float radius) {
        m_SafeSpawnRadius = radius;
        _sqrSafeSpawnRadius = radius * radius;
    }

    // This match's records, by player index; the same list object for the whole run.
    static inline std::unordered_map<int, PlayerData*> PlayerIndexLookup;
    static inline PlayerDataList AllPlayers;

    // The record's name; the empty text (and an error) for an index without a record.
    static const std::string& GetPlayerName(int playerIndex);
    static const std::string& GetPlayerName(const HarvesterMachine* harvester);
    // Null for an index without a record.
    static PlayerData* GetDataByIndex(int playerIndex);

    // Harvesters put on the field this match, dead ones included.
    const std::vector<engine::Ref<HarvesterMachine>>& SpawnedHarvesters() const { return _spawnedHarvesters; }
    int LastIndex() const { return _lastIndex; }
    bool InitialSpawnDone() const { return _initialSpawnDone; }

    // The safe point farthest from the player: no harvester of this match within the safe radius
    // (a squared distance of exactly _sqrSafeSpawnRadius is too close). None when no point is safe.
    engine::Transform* SpawnSpotSelector(const std::vector<engine::Ref<engine::Transform>>& points);

    void OnGameplayEntered();
    void RespawnAllBots();
    void OnPostHarvesterPostExploded(HarvesterMachine* harvester);
    void OnPlayerRevive();
    void StopAllMachines();
    void ResetToInitialState();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    PlayField* Field() const;
    PlayerData* GenerateGenericPlayer(HarvesterMachine& machine);
    void SetupMachine(PlayerData& data, engine::Transform* spawnSpot, bool reset);
    std::string RollName();
    bool IsSpawnedHere(const HarvesterMachine* harvester) const;
    void ReleaseRecords();

    std::vector<engine::Ref<HarvesterMachine>> _spawnedHarvesters;
    std::vector<engine::Transform*> _buffer;
    std::vector<engine::Ref<HarvesterMachine>> _playerSubs;
    int _lastIndex = 0;
    bool _initialSpawnDone = false;
    // Records are recycled, never freed while the spawner lives: a list handed out by the hub may
    // still point at last match's.
    std::vector<std::unique_ptr<PlayerData>> _records;
    std::vector<PlayerData*> _freeRecords;
};

} // namespace game
