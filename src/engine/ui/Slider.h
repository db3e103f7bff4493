#pragma once
// A slider: a value between minValue and maxValue that a press or drag along it sets, shown by a fill
// rectangle (its anchors stretch from the start to the value) and a handle (anchored at the value).
// Code that only shows progress sets the value and turns interactable off.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    explicit Slider(GameObject& owner) : Selectable(owner) {}

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    // Keeps the value inside; a max below min is taken as min.
    void SetLimits(float min, float max);
    float value() const { return _value; }
    void SetValue(float v);              // fires onValueChanged when it changes
    void SetValueWithoutNotify(float v); // for code that shows progress
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    Subject<float> onValueChanged;

    bool HandlesDrag() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();
    float _min = 0, _max = 1, _value = 0;
};

} // namespace engine
