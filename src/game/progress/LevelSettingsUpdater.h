#pragma once
// Starts the level catalogue when the game scene starts: builds its look-ups, moves progress kept in
// the older number-based fields of the save record to the id-based ones, then announces the
// catalogue (Hub::SetupLevelSettings, then Hub::SettingsReady). The scene gives it the catalogue and
// the adjustment table before its Start.
#include <memory>

#include "engine/core/Component.h"

namespace game {

class LevelsSettings;
class LevelAdjustmentTable;
struct GameDataSaveObject;

class LevelSettingsUpdater : public engine::Component {
public:
    explicit LevelSettingsUpdater(engine::GameObject& owner) : engine::Component(owner) {}

    // The catalogue once a LevelSettingsUpdater has started; null before and after its scene.
    static LevelsSettings* CurrentSettings() { return s_currentSettings; }

    // Moves older progress in `data` to the id-based fields. An older last level that the table
    // has no row for is taken as that number in the catalogue (clamped to its last level); older
    // best percentages without a row are dropped. Changes nothing once migrated.
    static void MigrateSaveData(GameDataSaveObject& data, LevelAdjustmentTable* table,
                                LevelsSettings& settings);

    void Start() override;
    void OnDestroy() override;

    // Authored
    std::shared_ptr<LevelsSettings> _currentSettings;
    std::shared_ptr<LevelAdjustmentTable> _table;

private:
    static inline LevelsSettings* s_currentSettings = nullptr;
};

} // namespace game
