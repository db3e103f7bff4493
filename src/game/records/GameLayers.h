#pragma once
// The game's physics layers, named in one place. Define() may be called any number of times (the
// scene, the templates, the tests): it names the layers once and re-applies which pairs may touch.
#include <cstdint>

namespace game {

struct GameLayers {
    static constexpr const char* Harvester = "Harvester";
    static constexpr const char* Truck = "Truck";
    static constexpr const char* Plant = "Plant";
    static constexpr const char* Sheaf = "Sheaf";
    static constexpr const char* Obstacle = "Obstacle";
    // The field's walls and ground as the world templates name them.
    static constexpr const char* Wall = "Wall";
    static constexpr const char* Ground = "Ground";
    // A harvester's spawn collider and the parts of its wreck: seen by nothing in play.
    static constexpr const char* Spawn = "Spawn";
    static constexpr const char* Wreck = "Wreck";

    // Call again after Physics::Reset, which forgets the pair settings.
    static void Define();
    // Index of one of the names above (defining the layers first when needed).
    static int Layer(const char* name);
    static std::uint32_t Mask(const char* name);
};

} // namespace game
