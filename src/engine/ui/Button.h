#pragma once
// A button: onClick fires when a press that began on it is released on it, while it is interactable.
#include "engine/reactive/Subject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    explicit Button(GameObject& owner) : Selectable(owner) {}

    Subject<Unit> onClick;
    // Press and release pass through these; code may also click a button directly (it checks
    // interactable like a finger).
    void Click();

    void OnPointerClick(const PointerEventData&) override { Click(); }
};

} // namespace engine
