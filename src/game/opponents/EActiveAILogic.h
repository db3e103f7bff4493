#pragma once
// Which kind of bot logic a behaviour task belongs to. Flags: a label may combine kinds.
#include <cstdint>

#include "engine/bt/BehaviourTree.h"

namespace game {

enum class EActiveAILogic : int {
    AllDisabled = 0,
    CollisionAvoidance = 1,
    SheafCollect = 2,
    Idling = 4,
};

constexpr EActiveAILogic operator|(EActiveAILogic a, EActiveAILogic b) {
    return static_cast<EActiveAILogic>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr EActiveAILogic operator&(EActiveAILogic a, EActiveAILogic b) {
    return static_cast<EActiveAILogic>(static_cast<int>(a) & static_cast<int>(b));
}

using SharedActiveLogic = engine::bt::Shared<EActiveAILogic>;

} // namespace game
