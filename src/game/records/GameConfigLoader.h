#pragma once
// Reads the authored GameConfig. Loud: a bad file throws engine::AssetError (one line naming the file,
// the JSON pointer and the problem), an unknown key is a warning, a missing key keeps the code default.
#include <string_view>

#include "game/records/GameConfig.h"

namespace game {

class GameConfigLoader {
public:
    static constexpr std::string_view kPath = "config/game_config.json";

    // Fills `config` in place (so the scene's record stays GameConfig::Instance()); on a throw it is
    // untouched.
    static void Load(GameConfig& config, std::string_view path = kPath);
    // The same from text; `file` names the source in messages.
    static void Parse(std::string_view text, std::string_view file, GameConfig& config);
};

} // namespace game
