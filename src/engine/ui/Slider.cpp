/*
 * Holds a clamped value and mirrors it into the anchors of a fill and a handle. Pointer input
 * becomes a 0..1 position along the direction, then goes through SetNormalizedValue and SetValue
 * to Set, which filters, stores, redraws and notifies in that order.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetLimits(float min, float max) {
    _min = min;
    _max = std::max(min, max);
    Set(_value, true);
    // Set returns early when the value stands, yet its share of the range may differ: 0.5 goes
    // from half to a quarter when the limits change from 0..1 to 0..2.
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range reads as 0 instead of dividing by zero.
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(_min + math::Clamp01(t) * (_max - _min));
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // NaN differs even from itself, so it would pass the equality test below on every call.
    if (std::isnan(v)) return;
    v = math::Clamp(v, _min, _max);
    if (wholeNumbers) v = std::round(v);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.OnNext(_value);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo(0), hi(1);
        // At t 0.25 a reversed fill spans 0.75 to 1, a forward one 0 to 0.25.
        if (reverse)
            lo[axis] = 1 - t;
        else
            hi[axis] = t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo(0), hi(1);
        // Equal anchors pin the handle to one point along the axis; across it, it still stretches.
        lo[axis] = hi[axis] = reverse ? 1 - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    RectTransform* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local)) return;
    Rect r = rt->rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float t = vertical ? math::InverseLerp(r.yMin(), r.yMax(), local.y)
                       : math::InverseLerp(r.xMin(), r.xMax(), local.x);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

} // namespace engine
