#pragma once
// Logs each time its object becomes enabled: for tracking down who switches an object on.
#include "engine/core/Component.h"

namespace game {

class DebugEnabled : public engine::Component {
public:
    using engine::Component::Component;
    void OnEnable() override;
};

} // namespace game
