#pragma once
// Condition: the own harvester was pushed back inside the field on its last move.
#include "game/opponents/AIConditional.h"

namespace game {

class HarvestHitBounds : public AIConditional {
public:
    void Setup(const engine::bt::TaskContext& context) override;
    bool Check() override;
};

} // namespace game
