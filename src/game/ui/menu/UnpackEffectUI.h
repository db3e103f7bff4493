#pragma once
// The flash behind a gift that opens: each time it is switched on it bursts out from small to large,
// fades and switches itself off.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class UnpackEffectUI : public engine::Component {
public:
    explicit UnpackEffectUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::CanvasGroup> group;
    float duration = 0.7f;
    float endScale = 1.6f;

    void OnEnable() override;
};

} // namespace game
