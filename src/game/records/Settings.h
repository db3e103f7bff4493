#pragma once
// The runtime settings assets, reached from anywhere. SettingsManager fills these when it is created.
#include <memory>

#include "game/records/FXSettings.h"
#include "game/records/GameSettings.h"
#include "game/records/MonetizationSettings.h"
#include "game/records/SFXSettings.h"
#include "game/records/UISettings.h"

namespace game {

class Settings {
public:
    static std::shared_ptr<game::GameSettings> GameSettings;
    static std::shared_ptr<game::UISettings> UISettings;
    static std::shared_ptr<game::MonetizationSettings> MonetizationSettings;
    static std::shared_ptr<game::FXSettings> FXSettings;
    static std::shared_ptr<game::SFXSettings> SFXSettings;
};

} // namespace game
