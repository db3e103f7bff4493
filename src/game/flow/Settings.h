#pragma once
// The runtime settings assets, reached from anywhere. SettingsManager fills these when it is created.
#include <memory>

#include "game/flow/FXSettings.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MonetizationSettings.h"
#include "game/flow/SFXSettings.h"
#include "game/flow/UISettings.h"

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
