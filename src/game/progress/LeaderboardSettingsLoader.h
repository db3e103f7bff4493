#pragma once
// Reads the world leaderboard's tables (the path the game settings name, by default
// leaderboard/leaderboard_settings.json). Loud: a bad file throws engine::AssetError naming the
// file, the JSON pointer and the problem. Both band lists must be authored, bands must not be empty
// ranges, a band must hold score 0 (new players start there) and no place may be below 1.
#include <memory>
#include <string_view>

#include "game/progress/LeaderboardSettings.h"

namespace game {

class GameSettings;

class LeaderboardSettingsLoader {
public:
    static std::shared_ptr<LeaderboardSettings> Load(std::string_view path);
    static std::shared_ptr<LeaderboardSettings> Parse(std::string_view text, std::string_view file);
    // Loads the asset `settings` refers to and hands it over (SetLeaderboardSettings).
    static void LoadInto(GameSettings& settings);
};

} // namespace game
