#pragma once
// What every bot task knows, actions and conditions alike: the own harvester and node, found
// through the tree's ticker when the tree is made, and the logic label.
#include "engine/bt/BehaviourTree.h"
#include "engine/core/Object.h"
#include "game/opponents/EActiveAILogic.h"
#include "game/opponents/IHarvesterAI.h"

namespace engine {
class Transform;
}

namespace game {

class HarvesterMachine;
class TreeTicker;

// Node is engine::bt::Action or engine::bt::Condition (made for both in AITask.cpp).
template <class Node> class AITask : public Node, public IHarvesterAI {
public:
    SharedActiveLogic ActiveLogic = EActiveAILogic::AllDisabled;

    EActiveAILogic NodeType() const override { return EActiveAILogic::AllDisabled; }

    // Derived tasks bind their own parameters after calling this.
    void BindParams(engine::bt::Params& params) override;
    void Setup(const engine::bt::TaskContext& context) override;

protected:
    HarvesterMachine* Harvester() const { return _harvester.Get(); }
    TreeTicker* Ticker() const { return _ticker; }
    // The root node of the object that carries the tree; null without a ticker.
    engine::Transform* OwnNode() const;

private:
    TreeTicker* _ticker = nullptr; // owns the tree, so outlives this task
    engine::Ref<HarvesterMachine> _harvester;
};

extern template class AITask<engine::bt::Action>;
extern template class AITask<engine::bt::Condition>;

} // namespace game
