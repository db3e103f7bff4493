#pragma once
// One weighted template of a single plant inside a plant kind.
#include <string>

namespace game {

struct PlantTemplate {
    // Name of the template the content builder makes for one plant (it carries a HarvestResource).
    std::string plantTemplate;
    int chance = 0; // weight in percent points
};

} // namespace game
