/*
 * Reports the harvester's IfHitBounds result to the tree; without a harvester, which Setup logs as
 * an error, the condition is simply false.
 */
#include "game/opponents/HarvestHitBounds.h"

#include "engine/core/Log.h"
#include "game/harvester/HarvesterMachine.h"

namespace game {

void HarvestHitBounds::Setup(const engine::bt::TaskContext& context) {
    AIConditional::Setup(context);
    if (!Harvester()) engine::Log::Error("Unable to get harvest machine from current behaviour!");
}

bool HarvestHitBounds::Check() {
    HarvesterMachine* harvester = Harvester();
    return harvester && harvester->IfHitBounds();
}

} // namespace game
