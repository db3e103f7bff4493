#pragma once
// Hides a view for its first frames after it is enabled: the group's alpha starts at _initialAlpha
// and becomes _alpha once _afterFrame frames have passed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class SetAlphaFrameXLater : public engine::Component {
public:
    explicit SetAlphaFrameXLater(engine::GameObject& owner) : engine::Component(owner) {
        WantUpdates(kUpdate);
    }

    // Authored
    engine::Ref<engine::CanvasGroup> group;
    int _afterFrame = 1;
    float _initialAlpha = 0;
    float _alpha = 1;

    void OnEnable() override;
    void Update() override;

private:
    int _frames = 0;
    bool _done = false;
};

} // namespace game
