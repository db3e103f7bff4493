/*
 * Looks up the ticker and harvester a bot task works with once, in Setup, so later calls only read
 * the stored values. A context without a ticker leaves both null, and OwnNode then returns null
 * too.
 */
#include "game/opponents/AITask.h"

#include "engine/core/GameObject.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/TreeTicker.h"

namespace game {

template <class Node> void AITask<Node>::BindParams(engine::bt::Params& params) {
    params.Bind("ActiveLogic", ActiveLogic);
}

template <class Node> void AITask<Node>::Setup(const engine::bt::TaskContext& context) {
    _ticker = TreeTicker::Of(context);
    _harvester = _ticker ? _ticker->Harvester() : nullptr;
}

template <class Node> engine::Transform* AITask<Node>::OwnNode() const {
    return _ticker ? &_ticker->transform() : nullptr;
}

template class AITask<engine::bt::Action>;
template class AITask<engine::bt::Condition>;

} // namespace game
