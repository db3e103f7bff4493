#pragma once
// How one plant kind's tile is laid out (assets/levels/worlds/plant_tiles.json): its footprint, how
// many plants grow in it and how far each strays from its cell's centre, and the reach of a plant.
#include <string>

namespace game {

struct PlantTileSettings {
    std::string kind; // a PlantData id; empty for the defaults
    float sizeX = 5;
    float sizeZ = 5;
    int plantsCountX = 4;
    int plantsCountZ = 4;
    float delta = 0.5f;
    float plantRadius = 0.45f; // the plant's trigger: a harvester gathers it on touching this sphere
};

} // namespace game
