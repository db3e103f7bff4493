#pragma once
// String constants shared across the game: the save record's key, the default player name, tag names.
#include <string_view>

namespace game {

struct Constants {
    static constexpr std::string_view PPF_GAME_DATA = "gamedata";
    static constexpr std::string_view PLR_DEFAULT_NAME = "Player";

    static constexpr std::string_view HARVESTABLE_TAG = "Harvestable";
    static constexpr std::string_view OBSTACLE_TAG = "Obstacle";
    static constexpr std::string_view SHEAF_TAG = "Sheaf";
    static constexpr std::string_view TRUCK_TAG = "Truck";
    static constexpr std::string_view HARVESTER_TAG = "Harvester";
};

} // namespace game
