/*
 * Runs on hub signals subscribed in Awake: entering gameplay sets up the player and fills up the
 * bots, an explosion or a revive brings machines back, and a reset empties the match. A new
 * machine first gets an index and a record from GenerateGenericPlayer, then SetupMachine dresses,
 * places and runs it. The static lookup and player list hold raw pointers into _records, so they
 * must be emptied before those records go. Stopping, reviving and the spawn point test all walk
 * _spawnedHarvesters.
 */
#include "game/opponents/HarvesterSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/field/PlayField.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/opponents/PlayerData.h"
#include "game/opponents/PlayerNames.h"
#include "game/progress/GameData.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"
#include "game/records/MatchField.h"
#include "game/skins/SkinSystem.h"

namespace game {

namespace {

// Lets a caller without a field treat that case like a field without spawn points.
const std::vector<engine::Ref<engine::Transform>> kNoPoints;
// Returned by reference when a name is missing, so it has to outlive the call; a local string
// would dangle.
const std::string kNoName;

} // namespace

HarvesterSpawner::HarvesterSpawner(engine::GameObject& owner) : engine::Component(owner) {
    _buffer.reserve(16);
}

HarvesterSpawner::~HarvesterSpawner() = default;

void HarvesterSpawner::Awake() {
    Bind(Hub::GameplayEntered.Subscribe([this](GameState) { OnGameplayEntered(); }));
    Bind(Hub::StopAllMachines.Subscribe([this](const engine::Unit&) { StopAllMachines(); }));
    Bind(Hub::ResetGameplayData.Subscribe([this](const engine::Unit&) { ResetToInitialState(); }));
    Bind(Hub::PlayerRevived.Subscribe([this](const engine::Unit&) { OnPlayerRevive(); }));
}

void HarvesterSpawner::Start() {
    if (!_playerNames || _playerNames->Names().empty())
        engine::Log::Error("HarvesterSpawner:: no player names; bots will have none");
    // Listed before it has a record, so that StopAllMachines reaches it even if gameplay has not
    // begun. The check keeps it from being listed twice.
    if (_playerMachine && !IsSpawnedHere(_playerMachine.Get()))
        _spawnedHarvesters.emplace_back(_playerMachine);
    Hub::PlayersAvailable.Fire(&AllPlayers);
}

void HarvesterSpawner::OnDestroy() {
    // The statics point into this spawner's records.
    ReleaseRecords();
    AllPlayers.clear();
    PlayerIndexLookup.clear();
}

const std::string& HarvesterSpawner::GetPlayerName(int playerIndex) {
    auto it = PlayerIndexLookup.find(playerIndex);
    if (it == PlayerIndexLookup.end() || !it->second) {
        engine::Log::Errorf("HarvesterSpawner:: Player name for {} is missing", playerIndex);
        return kNoName;
    }
    return it->second->Name;
}

const std::string& HarvesterSpawner::GetPlayerName(const HarvesterMachine* harvester) {
    if (!harvester) {
        engine::Log::Error("HarvesterSpawner:: Player name for a missing harvester");
        return kNoName;
    }
    return GetPlayerName(harvester->PlayerIndex);
}

PlayerData* HarvesterSpawner::GetDataByIndex(int playerIndex) {
    auto it = PlayerIndexLookup.find(playerIndex);
    return it == PlayerIndexLookup.end() ? nullptr : it->second;
}

PlayField* HarvesterSpawner::Field() const {
    if (m_Field) return m_Field.Get();
    MatchField* ingame = MatchField::Instance();
    return ingame ? ingame->GetPlayField() : nullptr;
}

bool HarvesterSpawner::IsSpawnedHere(const HarvesterMachine* harvester) const {
    return harvester && std::any_of(_spawnedHarvesters.begin(), _spawnedHarvesters.end(),
                                    [harvester](const auto& r) { return r.Get() == harvester; });
}

std::string HarvesterSpawner::RollName() {
    return _playerNames ? _playerNames->Roll() : std::string();
}

// Links the machine to the next index and a record. The index is raised before use, so the first
// machine gets 1, and a reset does not set it back, so an index from an earlier match finds no
// record in a later one. Callers must fill in name and skin before SetupMachine copies them to the
// machine.
PlayerData* HarvesterSpawner::GenerateGenericPlayer(HarvesterMachine& machine) {
    machine.PlayerIndex = ++_lastIndex;
    PlayerData* data;
    if (!_freeRecords.empty()) {
        // A recycled record keeps its address but is wiped, or the name and skin of an earlier
        // match would carry over.
        data = _freeRecords.back();
        _freeRecords.pop_back();
        *data = PlayerData{};
    } else {
        data = _records.emplace_back(std::make_unique<PlayerData>()).get();
    }
    data->Machine = &machine;
    PlayerIndexLookup[_lastIndex] = data;
    AllPlayers.push_back(data);
    return data;
}

// Serves both first spawns and respawns, so the steps that must happen once per machine check for
// that themselves. Nothing happens when the record's machine is gone.
void HarvesterSpawner::SetupMachine(PlayerData& data, engine::Transform* spawnSpot, bool reset) {
    HarvesterMachine* machine = data.Machine.Get();
    if (!machine) return;
    machine->PlayerName = data.Name;
    if (data.Skin) machine->SetSkin(*data.Skin);
    if (reset) machine->Reset();
    // One subscription per machine: a second one would call the explosion handler twice for a
    // single explosion. _playerSubs therefore survives a reset, and a machine that comes back in a
    // later match is recognised.
    if (std::none_of(_playerSubs.begin(), _playerSubs.end(),
                     [machine](const auto& r) { return r.Get() == machine; })) {
        Bind(machine->OnPostExploded.Subscribe(
            [this](HarvesterMachine* h) { OnPostHarvesterPostExploded(h); }));
        _playerSubs.emplace_back(machine);
    }
    // The spot may be null when no point was free; the machine is run all the same.
    machine->SetSpawnPoint(spawnSpot);
    machine->Run();
    // A respawned bot is still listed, so the list does not grow with every life.
    if (!IsSpawnedHere(machine)) _spawnedHarvesters.emplace_back(machine);
    if (GameFlow* gm = GameFlow::Instance()) gm->RegisterHarvester(machine);
}

// Only the first entry after a reset spawns anything, while HarvestersInitialized fires on every
// entry.
void HarvesterSpawner::OnGameplayEntered() {
    if (!_initialSpawnDone) {
        PlayField* field = Field();
        const auto& points = field ? field->HarvesterSpawnDots() : kNoPoints;
        // The player is set up before the bots because SpawnSpotSelector measures their points
        // from its position.
        if (HarvesterMachine* player = _playerMachine.Get()) {
            PlayerData* record = GenerateGenericPlayer(*player);
            record->Name = GameData::PlayerName();
            record->Skin = SkinSystem::CurrentSkin();
            engine::Transform* spot = nullptr;
            if (points.empty())
                engine::Log::Error("HarvesterSpawner:: the field has no harvester spawn points");
            else
                spot = points[static_cast<std::size_t>(
                                  engine::Random::Range(0, static_cast<int>(points.size())))]
                           .Get();
            SetupMachine(*record, spot, true);
        } else {
            engine::Log::Error("HarvesterSpawner:: no player harvester to spawn");
        }
        RespawnAllBots();
        _initialSpawnDone = true;
    }
    Hub::HarvestersInitialized.Fire();
}

void HarvesterSpawner::RespawnAllBots() {
    PlayField* field = Field();
    AIPlayersManager* bots = _aiManager.Get();
    if (!field || !bots) return;
    // Counts up to the field's number instead of adding a fixed batch: with 5 wanted and 3
    // spawned, two bots are added, and with 5 present none. SetupMachine lists each bot before the
    // next spot is chosen, so the next bot keeps clear of it.
    while (bots->Spawned() < field->AICount()) {
        HarvesterMachine* bot = bots->SpawnMachine();
        if (!bot) break; // logged by the manager; trying again would never end
        PlayerData* record = GenerateGenericPlayer(*bot);
        record->Name = RollName();
        record->Skin = SkinSystem::GetRandomSkinNoRepeat();
        SetupMachine(*record, SpawnSpotSelector(field->HarvesterSpawnDots()), true);
    }
}

engine::Transform*
HarvesterSpawner::SpawnSpotSelector(const std::vector<engine::Ref<engine::Transform>>& points) {
    if (points.empty()) return nullptr;
    _buffer.clear();
    for (const auto& ref : points) {
        engine::Transform* point = ref.Get();
        if (!point) continue;
        const engine::Vector3 p = point->position();
        const bool unsafe =
            std::any_of(_spawnedHarvesters.begin(), _spawnedHarvesters.end(), [&](const auto& h) {
                // With a safe radius of 5 the limit is 25, so a point 3 along and 4 across from a
                // harvester (9 + 16) is refused. The list includes dead harvesters and the bot
                // being respawned, so their present positions block points too.
                return h && engine::math::SqrMagnitude(h->Position() - p) <= _sqrSafeSpawnRadius;
            });
        if (!unsafe) _buffer.push_back(point);
    }
    if (_buffer.empty()) return nullptr;
    // Without a player, distances are taken from the world origin.
    const engine::Vector3 player = _playerMachine ? _playerMachine->Position() : engine::Vector3(0);
    auto farther = [&player](const engine::Transform* a, const engine::Transform* b) {
        return engine::math::SqrMagnitude(a->position() - player) <
               engine::math::SqrMagnitude(b->position() - player);
    };
    // Of equally far points the one earlier in the list wins.
    return *std::max_element(_buffer.begin(), _buffer.end(), farther);
}

// Gives an exploded bot another life under its old index, record and skin; only the name is rolled
// anew. AllPlayers therefore stays the same length.
void HarvesterSpawner::OnPostHarvesterPostExploded(HarvesterMachine* harvester) {
    if (!harvester || harvester->IsPlayer() || harvester == _playerMachine.Get()) return;
    // A wreck cleared after the match was reset belongs to no match.
    if (!IsSpawnedHere(harvester)) return;
    PlayerData* record = GetDataByIndex(harvester->PlayerIndex);
    // The index alone is not enough: the record must also point back to this machine, or another
    // player's record would be renamed and set running.
    if (!record || record->Machine.Get() != harvester) {
        engine::Log::Errorf("HarvesterSpawner:: no record for bot {}; not respawned", harvester->PlayerIndex);
        return;
    }
    record->Name = RollName();
    PlayField* field = Field();
    SetupMachine(*record, SpawnSpotSelector(field ? field->HarvesterSpawnDots() : kNoPoints), true);
}

void HarvesterSpawner::OnPlayerRevive() {
    // Dead harvesters are passed over; a living one is run again where it stands.
    for (auto& ref : _spawnedHarvesters)
        if (HarvesterMachine* h = ref.Get(); h && !h->IsDead()) h->Run();
    RespawnAllBots();
}

void HarvesterSpawner::StopAllMachines() {
    for (auto& ref : _spawnedHarvesters)
        if (HarvesterMachine* h = ref.Get()) h->Stop();
}

void HarvesterSpawner::ResetToInitialState() {
    // Handing bots back may fire signals that come back here; work on the list as it was.
    std::vector<engine::Ref<HarvesterMachine>> spawned;
    spawned.swap(_spawnedHarvesters);
    for (auto& ref : spawned) {
        HarvesterMachine* h = ref.Get();
        if (!h) continue;
        h->Stop();
        if (AIPlayersManager* bots = _aiManager.Get()) bots->DespawnPlayer(h);
    }
    // From here on every record may be rewritten for a new player, so the lookup and the list that
    // point to them are emptied straight after.
    ReleaseRecords();
    PlayerIndexLookup.clear();
    AllPlayers.clear();
    spawned.clear();
    _spawnedHarvesters.swap(spawned); // keeps the list's storage
    // The player's machine is listed again as in Start. It gets a new index and record at the next
    // gameplay entry.
    if (_playerMachine) _spawnedHarvesters.emplace_back(_playerMachine);
    _initialSpawnDone = false;
}

// Rebuilds the free list instead of adding to it, so calling this twice cannot list a record twice
// and hand it to two machines.
void HarvesterSpawner::ReleaseRecords() {
    _freeRecords.clear();
    for (auto& record : _records) _freeRecords.push_back(record.get());
}

} // namespace game
