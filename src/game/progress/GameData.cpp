/*
 * Keeps the one save record in memory and moves it to and from the preferences store as JSON text.
 * The first GetOrCreateInstance() starts from a new record, loads the stored text over it and
 * rebuilds the lookups; from then on the methods change the static data, and nothing reaches the
 * store until Save(). Best percentages and skin groups are worked on in lookups, which Save()
 * copies back into lists before writing. Harvested plants feed the level progress:
 * UnlockNextLevel() checks them against the next level's requirements, and unlocking clears them.
 */
#include "game/progress/GameData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/progress/UnlockPlantInfo.h"
#include "game/records/Constants.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"

namespace game {
namespace {
// With 11 problems, 8 are logged one by one and a last line reports 3 more, so a badly damaged
// record does not flood the log.
constexpr std::size_t kProblemsLogged = 8;

// Adds in 64 bits and clamps, because signed int overflow is undefined: INT_MAX plus 5 stays
// INT_MAX.
int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
} // namespace

// [SECTION] Life cycle and store

void GameData::Create() {
    GetOrCreateInstance();
}

GameData& GameData::GetOrCreateInstance() {
    if (!_instance) {
        _instance.reset(new GameData());
        // Load() leaves the record alone when nothing is stored, so it has to be new beforehand.
        // Anything put in data before the first call is dropped here.
        data = GameDataSaveObject{};
        Load();
        PostProcessData();
    }
    return *_instance;
}

void GameData::OpenStore(const std::filesystem::path& dir, std::shared_ptr<engine::PrefsFileSystem> fs) {
    if (_instance)
        engine::Log::Warning(
            "GameData:: store opened after the record was loaded; it is read at the next Load()");
    _store = std::make_unique<engine::Prefs>(engine::Prefs::Open(dir, std::move(fs)));
}

// Does not save first. The record stays in memory, and a later Save() goes to the in-memory text.
void GameData::CloseStore() {
    _store.reset();
}

engine::PrefsResult GameData::Save() {
    // Must come before ToJson(), or best percentages and skin groups changed since the last copy
    // would be missing from the text.
    data.CopyLookupsToLists();
    std::string text = data.ToJson();
    if (!_store) {
        // Warns once, not at every Save(); ResetForTests() arms the warning again.
        if (!_warnedMemoryOnly)
            engine::Log::Warning(
                "GameData:: no preferences store is open; the record is kept in memory only");
        _warnedMemoryOnly = true;
        _memoryText = std::move(text);
        return {};
    }
    _store->SetString(Constants::PPF_GAME_DATA, std::move(text));
    engine::PrefsResult result = _store->Save();
    if (!result) {
        engine::Log::Error(fmt::format("GameData:: the save record was not written: {}", result.message));
        // Listeners get the address of a local, so they must copy what they need after Save()
        // returns.
        Hub::SaveFailed.Fire(&result);
    }
    return result;
}

void GameData::Load() {
    std::string text = _store ? _store->GetString(Constants::PPF_GAME_DATA) : _memoryText;
    if (text.empty()) return;
    GameDataSaveObject::ReadReport report;
    data = GameDataSaveObject::FromJson(text, &report);
    // Save() writes the lists from the lookups: lookups left from the record before would replace
    // what was just read.
    data.RebuildLookups();
    if (report.unreadable) {
        engine::Log::Error(fmt::format(
            "GameData:: the save record is unreadable ({}); starting from a new record, the text is kept "
            "under \"{}\"",
            report.problems.empty() ? "could not be read" : report.problems.front(), UNREADABLE_KEY));
        // Set under its own key, so the next Save(), which overwrites the main key, leaves the old
        // text intact. This only sets the value; the store is not told to write here.
        if (_store) _store->SetString(UNREADABLE_KEY, std::move(text));
        return;
    }
    for (std::size_t i = 0; i < report.problems.size() && i < kProblemsLogged; ++i)
        engine::Log::Warning(
            fmt::format("GameData:: save record at {}; kept the default", report.problems[i]));
    if (report.problems.size() > kProblemsLogged)
        engine::Log::Warning(fmt::format("GameData:: save record: {} more values kept their defaults",
                                         report.problems.size() - kProblemsLogged));
}

// Load() returns before its own rebuild when there is no stored text, so this call covers a new
// record.
void GameData::PostProcessData() {
    data.RebuildLookups();
}

void GameData::ResetForTests() {
    _instance.reset();
    _store.reset();
    _memoryText.clear();
    _warnedMemoryOnly = false;
    data = GameDataSaveObject{};
}

// [SECTION] Properties

void GameData::SetIsSfxOn(bool on) {
    data.isSfxOn = on;
    Hub::SFXMuteStateChanged.Fire(on);
}

void GameData::SetLeaderboardData(const game::LeaderboardData& value) {
    data.LeaderboardData = value;
    // The pointer leads to the record's own field, so what it shows changes with the next update
    // or load.
    Hub::WorldLeaderboardDataChanged.Fire(&data.LeaderboardData);
}

// [SECTION] Harvested plants, best percentages, skin groups

PlantMetaData* GameData::GetPlantDataFor(const PlantData* plant) {
    // The returned pointer goes into the vector: adding a new kind or clearing the plants can
    // leave it dangling, so use it at once.
    if (!plant || plant->Id().empty()) return nullptr;
    for (auto& entry : data.HarvestedPlantsData)
        if (!entry.id.empty() && entry.id == plant->Id()) return &entry;
    return nullptr;
}

int GameData::GetHarvestedPlantCount(const PlantData* plant) {
    const PlantMetaData* entry = GetPlantDataFor(plant);
    return entry ? entry->count : 0;
}

void GameData::AddHarvestedPlant(const PlantData* plant, int count) {
    // An entry without an id could never be matched again: the plants would be lost silently.
    if (!plant || plant->Id().empty()) {
        engine::Log::Warning("GameData:: AddHarvestedPlant without a plant kind id; ignored");
        return;
    }
    if (PlantMetaData* entry = GetPlantDataFor(plant))
        entry->count = SaturatingAdd(entry->count, count);
    else
        data.HarvestedPlantsData.push_back({plant->Id(), count});
}

float GameData::GetBestPercentOfLevel(std::string_view levelId) {
    // Searches with the view itself, without building a string, so the lookup must keep accepting
    // string_view keys.
    auto it = data.BestLookup.find(levelId);
    return it == data.BestLookup.end() ? 0.0f : it->second;
}

void GameData::SetBestPercentLevel(std::string_view level, float percent) {
    // JSON has no infinity or NaN, and one would beat every later result.
    if (!std::isfinite(percent)) {
        engine::Log::Warning(
            fmt::format("GameData:: best percentage {} of level {} ignored", percent, level));
        return;
    }
    // With a best of 40, a 35 or another 40 is dropped and a 55 replaces it.
    if (percent <= GetBestPercentOfLevel(level)) return;
    data.BestLookup.insert_or_assign(std::string(level), percent);
}

void GameData::UnlockSkinGroup(std::string_view id) {
    data.UnlockedSkinGroupsLookup.emplace(id);
}

bool GameData::IsSkinUnlocked(std::string_view id) {
    return data.UnlockedSkinGroupsLookup.find(id) != data.UnlockedSkinGroupsLookup.end();
}

// [SECTION] Level progress

bool GameData::AllHarvested(const std::vector<UnlockPlantInfo>& conditions) {
    if (data.HarvestedPlantsData.empty() || conditions.empty()) return false;
    for (const auto& condition : conditions) {
        const PlantMetaData* entry = GetPlantDataFor(condition.PlantData);
        if (!entry || entry->count < condition.count) return false;
    }
    return true;
}

int GameData::LastOpenLevelNumber(LevelsSettings& settings) {
    // Level 1 is always open: an id the catalogue no longer has must not make the player unlock
    // level 1 (which has no requirements) before anything else.
    int number = settings.GetLevelNumber(LastOpenLevel());
    if (number < 1) {
        engine::Log::Warning(fmt::format(
            "GameData:: last open level \"{}\" is not in the catalogue; counted as 1", LastOpenLevel()));
        return 1;
    }
    return number;
}

bool GameData::UnlockNextLevel(LevelsSettings& settings) {
    LevelData* next = settings.GetLevelDataAt(LastOpenLevelNumber(settings) + 1);
    // There may be no next level after the last one. A level without requirements does not open
    // this way either, since AllHarvested() is false for an empty list.
    if (!next || !AllHarvested(next->unlockPlants)) return false;
    UnlockLevel(*next);
    return true;
}

void GameData::UnlockLevel(const LevelData& level) {
    SetLastOpenLevel(level.LevelId);
    ClearHarvestedPlants();
}

void GameData::UnlockLevel(int level, LevelsSettings& settings) {
    int count = settings.LevelsCount();
    // Besides having nothing to unlock, a count of 0 would give std::clamp an upper bound below
    // its lower one, which is undefined.
    if (count < 1) {
        engine::Log::Error("GameData:: UnlockLevel with an empty level catalogue; ignored");
        return;
    }
    // In a catalogue of 12 levels, 15 unlocks level 12 and -3 unlocks level 1.
    UnlockLevel(*settings.GetLevelDataAt(std::clamp(level, 1, count)));
}

// On the last level the number past the end is clamped back, so the same level is unlocked again
// and the harvested plants are still cleared.
void GameData::DebugUnlockNextLevel(LevelsSettings& settings) {
    UnlockLevel(LastOpenLevelNumber(settings) + 1, settings);
}

} // namespace game
