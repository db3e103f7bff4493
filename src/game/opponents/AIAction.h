#pragma once
// Base of the bots' action tasks.
#include "game/opponents/AITask.h"

namespace game {

class AIAction : public AITask<engine::bt::Action> {
public:
    bool NodeEnabled() const { return true; }
};

} // namespace game
