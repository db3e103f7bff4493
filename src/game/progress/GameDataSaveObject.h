#pragma once
// The one save record: settings, the player's name and every piece of progress that survives a restart.
// It is stored as one JSON text (ToJson / FromJson); the two lookups are working copies, rebuilt after
// reading and copied back into their lists before writing.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/LeaderboardData.h"
#include "game/progress/LevelToBest.h"
#include "game/progress/PlantMetaData.h"
#include "game/records/Constants.h"

namespace game {

struct GameDataSaveObject {
    bool isSfxOn = true;
    bool isMusicOn = true; // kept for the record; nothing reads it
    bool isVibroOn = true;
    std::string playerName{Constants::PLR_DEFAULT_NAME};
    // Older format: best percentage of level number i + 1 at index i. Empty once migrated.
    std::vector<float> bestPercentLevels;
    std::vector<PlantMetaData> HarvestedPlantsData;
    // Older format: number of the last unlocked level; -1 once migrated.
    int lastOpenLevel = 1;
    std::string LastOpenLevelId;
    std::vector<game::LevelToBest> LevelToBest;
    std::map<std::string, float, std::less<>> BestLookup; // not stored
    game::LeaderboardData LeaderboardData;
    std::string CurrentSkinGroup;
    std::vector<std::string> UnlockedSkinGroups;
    std::set<std::string, std::less<>> UnlockedSkinGroupsLookup; // not stored

    // Far above what play produces (a dozen fields, a few kinds and skin groups), and small enough
    // that a damaged or hostile record costs nothing to read, keep or write.
    static constexpr std::size_t MaxEntries = 1024; // per list; later entries are dropped
    static constexpr std::size_t MaxText = 1024;    // bytes; a longer text keeps the default

    struct ReadReport {
        bool unreadable = false;           // not JSON, or not an object: nothing could be read
        std::vector<std::string> problems; // "<JSON pointer>: <what was wrong>", one per value not used
    };

    // Never throws and always gives a usable record: text that is not JSON, or not an object, or nested
    // far deeper than any record, gives a new record; a key that is missing, or holds a value of the
    // wrong type or range, keeps the default of a new record; unknown keys are ignored.
    static GameDataSaveObject FromJson(std::string_view text, ReadReport* report = nullptr) noexcept;
    // The stored fields in their order, without spaces or line breaks.
    std::string ToJson() const;

    // After reading: the lookups from their lists (a later LevelToBest entry of an id wins).
    void RebuildLookups();
    // Before writing: the lists from the lookups.
    void CopyLookupsToLists();
};

} // namespace game
