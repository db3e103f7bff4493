/*
 * Ties a condition task to its bot: Setup keeps the context's ticker and that ticker's harvester;
 * with no ticker found, both stay null and OwnNode returns null.
 */
#include "game/opponents/AIConditional.h"

#include "engine/core/GameObject.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/TreeTicker.h"

namespace game {

void AIConditional::BindParams(engine::bt::Params& params) {
    params.Bind("ActiveLogic", ActiveLogic);
}

void AIConditional::Setup(const engine::bt::TaskContext& context) {
    _ticker = TreeTicker::Of(context);
    _harvester = _ticker ? _ticker->Harvester() : nullptr;
}

engine::Transform* AIConditional::OwnNode() const {
    return _ticker ? &_ticker->transform() : nullptr;
}

} // namespace game
