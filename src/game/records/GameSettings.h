#pragma once
// Game-wide settings: key-value entries, and the world leaderboard's tables.
#include <memory>
#include <string>

#include "game/records/SettingsRemoteAdapter.h"

namespace game {

class LeaderboardSettings; // the world leaderboard's authored tables, loaded by their own loader

class GameSettings : public SettingsRemoteAdapter {
public:
    std::string_view TypeName() const override { return "GameSettings"; }

    // Null until the leaderboard loader has filled it in.
    const std::shared_ptr<game::LeaderboardSettings>& LeaderboardSettings() const {
        return _leaderboardSettings;
    }
    void SetLeaderboardSettings(std::shared_ptr<game::LeaderboardSettings> settings) {
        _leaderboardSettings = std::move(settings);
    }
    // The resource path of the leaderboard asset this one refers to.
    const std::string& LeaderboardSettingsPath() const { return _leaderboardSettingsPath; }

private:
    friend class SettingsLoader;
    std::shared_ptr<game::LeaderboardSettings> _leaderboardSettings;
    std::string _leaderboardSettingsPath = "leaderboard/leaderboard_settings.json";
};

} // namespace game
