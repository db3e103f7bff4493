#pragma once
// What a harvester and its trucks ask of systems that live elsewhere: the in-match name plates, the
// visibility system, sounds and skin objects. The scene
// that owns each system sets its entry; an empty entry means the system is absent and the call is
// skipped (a test scene, a headless run).
#include <functional>

#include "engine/math/Math.h"

namespace engine {
class Component;
class GameObject;
class Transform;
} // namespace engine

namespace game {

class HarvesterMachine;
class PlantData;
class SkinData;

struct HarvesterServices {
    // In-match display (name plates and the level-up notice).
    std::function<void(HarvesterMachine&)> registerNamePlate;
    std::function<void(HarvesterMachine&)> unregisterNamePlate;
    std::function<void(HarvesterMachine&)> playerLevelUp;

    // Visibility system: join with a radius, leave, report a move.
    std::function<void(HarvesterMachine&, float radius)> joinVisibility;
    std::function<void(HarvesterMachine&)> leaveVisibility;
    std::function<void(HarvesterMachine&)> updateVisibility;

    // Sounds of the player's harvester. The engine loop starts when its player is free; the gather
    // sound plays the kind's sound when the gathering player is free.
    std::function<void(HarvesterMachine&)> playEngineSound;
    std::function<void(HarvesterMachine&, const PlantData&)> playGatherSound;
    std::function<void(HarvesterMachine&)> stopSounds;

    // A skin object for the skin, taken from its pool; a component that implements IHarvesterSkin.
    std::function<engine::Component*(const SkinData&)> takeSkinObject;
};

} // namespace game
