/*
 * Zeroes the shared plant worth whenever Hub::Cleanup fires.
 */
#include "game/field/ResourcesSystem.h"

#include "game/records/Hub.h"

namespace game {

void ResourcesSystem::Awake() {
    Bind(Hub::Cleanup.Subscribe([](const engine::Unit&) { _totalPlantCost = 0; }));
}

} // namespace game
