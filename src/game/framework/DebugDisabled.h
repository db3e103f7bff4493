#pragma once
// Logs each time its object becomes disabled: for tracking down who switches an object off.
#include "engine/core/Component.h"

namespace game {

class DebugDisabled : public engine::Component {
public:
    using engine::Component::Component;
    void OnDisable() override;
};

} // namespace game
