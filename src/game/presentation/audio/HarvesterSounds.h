#pragma once
// The sounds of the player's harvester through its services: an engine loop whose pitch follows
// the harvester's speed over the ground, and the gathering crunch of each plant kind, on two
// players of its own (a crunch waits for the last to end, so crunches never pile up).
#include <unordered_map>

#include "game/presentation/audio/AudioEvent.h"

namespace game {

class HarvesterMachine;
class PlantData;
struct HarvesterServices;

class HarvesterSounds {
public:
    // Fills the sound entries of the services. `gather` is each plant kind's gathering event.
    static void Install(HarvesterServices& services, AudioEventRef engineSound,
                        std::unordered_map<const PlantData*, AudioEventRef> gather);
    static void PlayEngine(HarvesterMachine& harvester);
    static void PlayGather(HarvesterMachine& harvester, const PlantData& kind);
    static void Stop(HarvesterMachine& harvester);
    // The engine player's pitch for a speed over the ground, as a share of the harvester's speed.
    static float EnginePitch(float shareOfSpeed);
    static void ResetForTests();
};

} // namespace game
