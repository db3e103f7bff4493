/*
 * Storage for the shared settings pointers; they start out null, and SettingsManager::Awake
 * assigns them.
 */
#include "game/records/Settings.h"

namespace game {

std::shared_ptr<game::GameSettings> Settings::GameSettings;
std::shared_ptr<game::UISettings> Settings::UISettings;
std::shared_ptr<game::MonetizationSettings> Settings::MonetizationSettings;
std::shared_ptr<game::FXSettings> Settings::FXSettings;
std::shared_ptr<game::SFXSettings> Settings::SFXSettings;

} // namespace game
