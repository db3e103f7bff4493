#pragma once
// A row of the level adjustment table: a level number of the older save format and the id of the
// same level now.
#include <string>

namespace game {

struct AdjustData {
    int From = 0;
    std::string To;
};

} // namespace game
