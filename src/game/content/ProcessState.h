#pragma once
// The stores that outlive a scene: the engine's clock, routines, timers, tweens and pointer, and the
// game's update sets, pools, templates, caches, player roster, skin choice, match flags, name-plate
// waiting list and sound tables. They are
// put back here and nowhere else, so a store added later (screens, sound) has one place to join.
#include <cstdint>

namespace game {

class ProcessState {
public:
    // Before a scene is built: everything a scene's pieces keep, as a fresh program has it. The save
    // record, the culture, the application settings and the random source belong to the run and stay.
    static void ResetForScene();
    // A whole program's start: ResetForScene, a fresh save record and culture, and the random source
    // seeded.
    static void Reset(std::uint32_t seed);
};

} // namespace game
