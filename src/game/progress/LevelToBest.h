#pragma once
// A level's best harvested percentage, as the save record stores it.
#include <string>

namespace game {

struct LevelToBest {
    std::string Id;
    float Best = 0; // 0 to 100
};

} // namespace game
