#pragma once
// A bot behaviour task labelled with the kind of logic it belongs to.
#include "game/opponents/EActiveAILogic.h"

namespace game {

struct IHarvesterAI {
    virtual ~IHarvesterAI() = default;
    virtual EActiveAILogic NodeType() const = 0;
};

} // namespace game
