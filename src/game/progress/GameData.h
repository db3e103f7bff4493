#pragma once
// The holder of the save record: made once per run before the first scene, read from the preferences
// store under Constants::PPF_GAME_DATA and written back when the game leaves (the flow calls Save()).
// Everything here is static except IsSfxOn, which lives on the instance.
//
// Without a store (tests, tools) the record is kept as text in memory for the run, so Save() and
// Load() still pair up. The app opens the store before Create():
//     GameData::OpenStore(dataDir);
//     GameData::Create();
//
// [SECTION] Life cycle and store
// [SECTION] Properties
// [SECTION] Harvested plants, best percentages, skin groups
// [SECTION] Level progress
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/progress/GameDataSaveObject.h"

namespace game {

class PlantData;
class LevelData;
class LevelsSettings;
struct UnlockPlantInfo;

class GameData {
public:
    // The stored text of a record that could not be read is kept under this key until the next
    // unreadable one, so a bad release cannot silently wipe a player's progress.
    static constexpr std::string_view UNREADABLE_KEY = "gamedata.unreadable";

    // [SECTION] Life cycle and store

    static GameData* Instance() { return _instance.get(); }
    // The current record.
    static inline GameDataSaveObject data;

    // Makes the holder once: a new record, then Load() and PostProcessData().
    static void Create();
    static GameData& GetOrCreateInstance();

    // Opens the preferences store in `dir` (created if missing); a store opened earlier is closed.
    static void OpenStore(const std::filesystem::path& dir,
                          std::shared_ptr<engine::PrefsFileSystem> fs = nullptr);
    static void CloseStore();
    static engine::Prefs* Store() { return _store.get(); }

    // Writes the record (lookups copied into their lists first) and has the store write it to disk.
    // A failure is logged, fired as Hub::SaveFailed and returned; the record stays in memory, so a
    // later Save() can retry.
    static engine::PrefsResult Save();
    // Replaces the record with the stored one (lookups included); no stored text (or an empty one)
    // leaves it alone.
    static void Load();
    // Rebuilds the working lookups from the record's lists.
    static void PostProcessData();

    // Forgets the holder, the store, the in-memory text and the record (between tests).
    static void ResetForTests();

    // [SECTION] Properties

    bool IsSfxOn() const { return data.isSfxOn; }
    // Fires Hub::SFXMuteStateChanged with the value, changed or not.
    void SetIsSfxOn(bool on);

    static bool IsVibroOn() { return data.isVibroOn; }
    static void SetIsVibroOn(bool on) { data.isVibroOn = on; }
    static const std::string& PlayerName() { return data.playerName; }
    static void SetPlayerName(std::string name) { data.playerName = std::move(name); }
    // The id of the last unlocked level; empty reads as level 1.
    static const std::string& LastOpenLevel() { return data.LastOpenLevelId; }
    static void SetLastOpenLevel(std::string levelId) { data.LastOpenLevelId = std::move(levelId); }
    static const std::string& CurrentSkinGroup() { return data.CurrentSkinGroup; }
    static void SetCurrentSkinGroup(std::string id) { data.CurrentSkinGroup = std::move(id); }
    static const game::LeaderboardData& LeaderboardData() { return data.LeaderboardData; }
    // Fires Hub::WorldLeaderboardDataChanged with the stored value.
    static void SetLeaderboardData(const game::LeaderboardData& value);
    static std::vector<PlantMetaData>& HarvestedPlants() { return data.HarvestedPlantsData; }

    // [SECTION] Harvested plants, best percentages, skin groups

    // The first entry with a non-empty id equal to the plant kind's; null when there is none.
    static PlantMetaData* GetPlantDataFor(const PlantData* plant);
    static int GetHarvestedPlantCount(const PlantData* plant);
    static void AddHarvestedPlant(const PlantData* plant, int count);
    static void ClearHarvestedPlants() { data.HarvestedPlantsData.clear(); }

    static float GetBestPercentOfLevel(std::string_view levelId);
    // Kept only when above the current best (so a first 0 is not stored).
    static void SetBestPercentLevel(std::string_view level, float percent);

    static void UnlockSkinGroup(std::string_view id);
    static bool IsSkinUnlocked(std::string_view id);

    // [SECTION] Level progress

    // True when every condition has a harvested entry for its kind with at least its count; false
    // with no conditions or nothing harvested.
    static bool AllHarvested(const std::vector<UnlockPlantInfo>& conditions);
    // Unlocks the level after the last open one when its requirements are met.
    static bool UnlockNextLevel(LevelsSettings& settings);
    // The level becomes the last open one; the harvested counts start again from zero.
    static void UnlockLevel(const LevelData& level);
    // The number is clamped to 1 ... LevelsCount.
    static void UnlockLevel(int level, LevelsSettings& settings);
    // The next level, whatever was harvested (debug tools).
    static void DebugUnlockNextLevel(LevelsSettings& settings);

    // The number of the last open level; an id the catalogue does not know counts as level 1.
    static int LastOpenLevelNumber(LevelsSettings& settings);

private:
    GameData() = default;

    static inline std::unique_ptr<GameData> _instance;
    static inline std::unique_ptr<engine::Prefs> _store;
    static inline std::string _memoryText;
    static inline bool _warnedMemoryOnly = false;
};

} // namespace game
