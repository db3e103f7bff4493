#pragma once
// What a PlantModifier varies on each generated plant.
namespace game {

enum class EPlantModifier : int {
    Rotate = 0, // degrees added to the plant's yaw
    Scale = 1,  // added to each axis of the plant's local scale
};

} // namespace game
