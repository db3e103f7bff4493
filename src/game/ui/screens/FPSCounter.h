#pragma once
// Shows the frame rate of the last frame, refreshed every _refreshPeriod.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class FPSCounter : public engine::Component {
public:
    explicit FPSCounter(engine::GameObject& owner) : engine::Component(owner) { WantUpdates(kUpdate); }

    // Authored
    engine::Ref<engine::Text> text;
    float _refreshPeriod = 0.5f;

    void Update() override;

private:
    float _countdown = 0;
};

} // namespace game
