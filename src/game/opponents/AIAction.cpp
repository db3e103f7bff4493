/*
 * Ties an action task to its bot: Setup keeps the context's ticker and that ticker's harvester,
 * and without a ticker both, like OwnNode, are null.
 */
#include "game/opponents/AIAction.h"

#include "engine/core/GameObject.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/TreeTicker.h"

namespace game {

void AIAction::BindParams(engine::bt::Params& params) {
    params.Bind("ActiveLogic", ActiveLogic);
}

void AIAction::Setup(const engine::bt::TaskContext& context) {
    _ticker = TreeTicker::Of(context);
    _harvester = _ticker ? _ticker->Harvester() : nullptr;
}

engine::Transform* AIAction::OwnNode() const {
    return _ticker ? &_ticker->transform() : nullptr;
}

} // namespace game
