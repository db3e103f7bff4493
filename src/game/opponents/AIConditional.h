#pragma once
// Base of the bots' condition tasks.
#include "game/opponents/AITask.h"

namespace game {

class AIConditional : public AITask<engine::bt::Condition> {};

} // namespace game
