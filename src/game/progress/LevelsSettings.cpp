/*
 * Finds levels by id, number or typed text, and draws a random plant kind for a level. Init fills
 * two maps, from id to position and from id to number. The id look-ups call it themselves, while
 * look-ups by number index the list directly and work without it.
 */
#include "game/progress/LevelsSettings.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

void LevelsSettings::Init() {
    if (_initialized) return;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        _levelLookup.insert_or_assign(levels[i].LevelId, i);
        _levelNumberLookup.insert_or_assign(levels[i].LevelId, static_cast<int>(i + 1));
    }
    _initialized = true;
}

int LevelsSettings::GetLevelNumber(std::string_view levelId) {
    if (levelId.empty()) return 1;
    Init();
    auto it = _levelNumberLookup.find(levelId);
    return it == _levelNumberLookup.end() ? 0 : it->second;
}

LevelData* LevelsSettings::GetLevelData(std::string_view levelId) {
    Init();
    auto it = _levelLookup.find(levelId);
    // The list may have been shortened since Init, so a stored position is checked before use.
    if (it == _levelLookup.end() || it->second >= levels.size()) return nullptr;
    return &levels[it->second];
}

LevelData* LevelsSettings::GetLevelDataAt(int levelNumber) {
    if (levelNumber < 1 || levelNumber > LevelsCount()) return nullptr;
    return &levels[static_cast<std::size_t>(levelNumber - 1)];
}

std::string LevelsSettings::FindLevelId(std::string_view numberOrId) {
    if (numberOrId.empty()) return {};
    int number = 0;
    auto [end, err] = std::from_chars(numberOrId.data(), numberOrId.data() + numberOrId.size(), number);
    // The number counts only if it uses up the whole text: "12" is level 12, while "12a" stops at
    // the "a" and is tried as an id. An id made only of digits is therefore read as a number.
    if (err == std::errc() && end == numberOrId.data() + numberOrId.size()) {
        LevelData* level = GetLevelDataAt(number);
        return level ? level->LevelId : std::string();
    }
    return GetLevelData(numberOrId) ? std::string(numberOrId) : std::string();
}

const std::vector<UnlockPlantInfo>& LevelsSettings::GetLevelUnlockPlants(int levelNumber) {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::vector<UnlockPlantInfo> kNone;
    LevelData* level = GetLevelDataAt(levelNumber);
    if (!level) {
        engine::Log::Error(fmt::format("LevelsSettings:: ({}) has no level number {}", name(), levelNumber));
        return kNone;
    }
    return level->unlockPlants;
}

PlantData* LevelsSettings::GetLevelRandomPlant(std::string_view levelId) {
    LevelData* level = GetLevelData(levelId);
    if (!level || level->levelPlants.empty()) return nullptr;
    int index = level->PlantIndexFor(engine::Random::Range(0.0f, level->ChancesSum));
    // A negative index means the chances picked nothing; any position in the list is then drawn,
    // whatever its chance.
    if (index < 0) index = engine::Random::Range(0, static_cast<int>(level->levelPlants.size()));
    return level->levelPlants[static_cast<std::size_t>(index)].PlantData;
}

} // namespace game
