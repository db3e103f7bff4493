/*
 * Turns number-based progress in a save record into id-based progress and makes the catalogue
 * available to the game. Start indexes the catalogue, sets the shared pointer, migrates GameData's
 * record and only then fires the two Hub signals, so subscribers find the ids already in place.
 * OnDestroy withdraws the shared pointer.
 */
#include "game/progress/LevelSettingsUpdater.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelAdjustmentTable.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"

namespace game {

void LevelSettingsUpdater::MigrateSaveData(GameDataSaveObject& data, LevelAdjustmentTable* table,
                                           LevelsSettings& settings) {
    settings.Init();
    // Numbers below 2 need no move: level 1 is also what an empty LastOpenLevelId stands for in
    // GetLevelNumber.
    if (data.lastOpenLevel >= 2) {
        const std::string* id = table ? table->Find(data.lastOpenLevel) : nullptr;
        if (id) {
            data.LastOpenLevelId = *id;
            // -1 fails the test above, so a later run cannot overwrite the id with older progress.
            data.lastOpenLevel = -1;
        } else if (settings.LevelsCount() > 0) {
            // Older saves numbered the levels in play order; without a row that is the best guess.
            const LevelData* level =
                settings.GetLevelDataAt(std::min(data.lastOpenLevel, settings.LevelsCount()));
            // The level cannot be null here: the older number is at least 2 and the count at least
            // 1. With 12 levels, an older 15 becomes min(15, 12) = 12.
            engine::Log::Warning(fmt::format(
                "LevelSettingsUpdater:: no adjustment row for older level {}; taken as level \"{}\"",
                data.lastOpenLevel, level->LevelId));
            data.LastOpenLevelId = level->LevelId;
            data.lastOpenLevel = -1;
        } else {
            // Kept for a later start with a catalogue to move it to.
            engine::Log::Error(
                "LevelSettingsUpdater:: empty level catalogue; older last level left unmigrated");
        }
    }

    if (!data.bestPercentLevels.empty()) {
        for (std::size_t i = 0; i < data.bestPercentLevels.size(); ++i) {
            // Slot 0 holds level 1, hence i + 1.
            const std::string* id = table ? table->Find(static_cast<int>(i + 1)) : nullptr;
            if (id)
                data.BestLookup.insert_or_assign(*id, data.bestPercentLevels[i]);
            else
                engine::Log::Warning(fmt::format("LevelSettingsUpdater:: no adjustment row for older level "
                                                 "{}; its best percentage is dropped",
                                                 i + 1));
        }
        // Without the clear, the next start would write these older percentages over newer bests.
        data.bestPercentLevels.clear();
    }

    // Only a warning; the unknown id stays in the record.
    if (!data.LastOpenLevelId.empty() && settings.GetLevelNumber(data.LastOpenLevelId) == 0)
        engine::Log::Warning(fmt::format(
            "LevelSettingsUpdater:: last open level \"{}\" is not in the catalogue", data.LastOpenLevelId));
}

void LevelSettingsUpdater::Start() {
    if (!_currentSettings) {
        engine::Log::Error("LevelSettingsUpdater:: no level catalogue; the game cannot start");
        return;
    }
    if (!_table)
        engine::Log::Warning("LevelSettingsUpdater:: no level adjustment table; older saves map by number");
    _currentSettings->Init();
    s_currentSettings = _currentSettings.get();
    MigrateSaveData(GameData::data, _table.get(), *_currentSettings);
    Hub::SetupLevelSettings.Fire(_currentSettings.get());
    Hub::SettingsReady.Fire();
}

void LevelSettingsUpdater::OnDestroy() {
    // Another updater may have started meanwhile; its pointer must survive this one's end.
    if (s_currentSettings == _currentSettings.get()) s_currentSettings = nullptr;
}

} // namespace game
