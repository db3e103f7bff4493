#pragma once
// Base of the widgets a finger works (Button, Slider, InputField): whether it is interactable (its own
// flag, and every CanvasGroup above it) and the tint its state gives its target graphic.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component, public IPointerHandler {
public:
    explicit Selectable(GameObject& owner) : Component(owner) {}

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Its own flag, enabled and active, and no CanvasGroup above it turned off.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed && _inside; }

    // The graphic the state tints; the graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Applies the tint of the current state (the canvas calls it when a group above changes).
    void Refresh();

    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPressedInside(bool inside) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _interactable = true;
    bool _pressed = false;
    bool _inside = false;
};

} // namespace engine
