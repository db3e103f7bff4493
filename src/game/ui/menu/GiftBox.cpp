/*
 * Places a pooled present under a parent and plays a pop when it is taken into use.
 */
#include "game/ui/menu/GiftBox.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void GiftBox::AttachTo(engine::Transform& parent) {
    transform().SetParent(&parent, false);
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(engine::math::Identity);
    transform().SetLocalScale({1, 1, 1});
}

void GiftBox::Commission() {
    PoolElement::Commission();
    // A present that arrives pops up.
    engine::Tween::Kill(transform());
    // SetFrom starts the pop at 0.01 whatever scale the box has at that moment.
    engine::Tween::Scale(transform(), 1.0f, 0.35f)
        .SetFrom(engine::Vector3(0.01f))
        .SetEase(engine::Ease::OutBack);
}

} // namespace game
