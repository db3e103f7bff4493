#pragma once
// One of the arrows beside a preview row: shown or hidden, and the area a press on it covers.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class PreviewArrow : public engine::Component {
public:
    explicit PreviewArrow(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::RectTransform> _touchArea;
    engine::Ref<engine::GameObject> _object;

    void Toggle(bool state);
    bool IsShown() const;
    // Whether a screen point (pixels, from the lower left) lies inside the touch area.
    bool IsOverPreviewArrow(engine::Vector2 screenPoint) const;
};

} // namespace game
