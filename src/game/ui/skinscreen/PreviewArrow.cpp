/*
 * Shows or hides an arrow object and tests presses against its touch area. With the reference
 * unset, Toggle does nothing and both queries answer false.
 */
#include "game/ui/skinscreen/PreviewArrow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PreviewArrow::Toggle(bool state) {
    if (engine::GameObject* object = _object.Get()) object->SetActive(state);
}

bool PreviewArrow::IsShown() const {
    const engine::GameObject* object = _object.Get();
    return object && object->activeSelf();
}

bool PreviewArrow::IsOverPreviewArrow(engine::Vector2 screenPoint) const {
    const engine::RectTransform* area = _touchArea.Get();
    return area && area->ContainsScreenPoint(screenPoint);
}

} // namespace game
