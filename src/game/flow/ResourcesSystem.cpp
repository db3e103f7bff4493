/*
 * Sets the plant cost total back to zero on each Cleanup signal.
 */
#include "game/flow/ResourcesSystem.h"

#include "game/framework/Hub.h"

namespace game {

void ResourcesSystem::Awake() {
    Bind(Hub::Cleanup.Subscribe([](const engine::Unit&) { _totalPlantCost = 0; }));
}

} // namespace game
