/*
 * Turns drags, releases and scripted glides into the position of a content rectangle. No offset is
 * stored: offset() reads it from the content's anchoredPosition and Apply writes it back and
 * notifies. OnDrag places the content straight from the finger, while Tick measures its speed;
 * after release Tick uses that speed to coast or spring back. Within Tick a glide comes before a
 * drag, and a drag before free motion. Content must be set first, or the motion code does nothing.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Past an end the content follows the finger less and less: never more than a viewport beyond.
float Rubber(float over, float view) {
    // An empty viewport has no room to stretch into, and dividing by it would fail.
    if (view <= 0) return 0;
    // Starts at 0.55 of the finger's travel and flattens out: with a view of 1000, going 100 over
    // gives about 52 and 1000 over about 355.
    return (1 - 1 / (over * 0.55f / view + 1)) * view;
}

// One exact step of a critically damped spring toward `target` that settles in about `time` seconds:
// stable at any frame time, and it carries the speed the content had when it went past the end.
float Spring(float current, float target, float& velocity, float time, float dt) {
    // The floor on time keeps omega finite.
    const float omega = 2 / std::max(1e-4f, time);
    const float x = current - target;
    const float c = velocity + omega * x;
    const float decay = std::exp(-omega * dt);
    velocity = (velocity - omega * c * dt) * decay;
    const float out = target + (x + c * dt) * decay;
    // Reaching or crossing the target ends the motion there, so fast content cannot swing through
    // to the other side.
    if ((out - target) * x <= 0) {
        velocity = 0;
        return target;
    }
    return out;
}

} // namespace

ScrollRect::ScrollRect(GameObject& owner) : Component(owner) {
    WantUpdates(kUpdate);
}

RectTransform& ScrollRect::viewport() const {
    return *GetComponent<RectTransform>();
}

void ScrollRect::SetContent(RectTransform& content) {
    _content = content;
    if (vertical && !horizontal)
        content.SetAnchors({0, 1}, {1, 1});
    else if (horizontal && !vertical)
        content.SetAnchors({0, 0}, {0, 1});
    else
        content.SetAnchors({0, 1}, {0, 1});
    content.SetPivot({0, 1});
    Vector2 size = content.sizeDelta();
    // On an axis whose anchors stretch, a zero delta makes the content exactly as wide or high as
    // the viewport.
    content.SetSizeDelta({vertical && !horizontal ? 0 : size.x, horizontal && !vertical ? 0 : size.y});
    StopMovement();
    SetOffset(offset());
}

Vector2 ScrollRect::offset() const {
    if (!_content) return Vector2(0);
    Vector2 p = _content->anchoredPosition();
    return {-p.x, p.y};
}

Vector2 ScrollRect::maxOffset() const {
    if (!_content) return Vector2(0);
    // Content of 1500 in a viewport of 1000 can move 500; content smaller than the viewport gets
    // 0, not a negative range.
    Vector2 room = glm::max(_content->rect().size() - viewport().rect().size(), Vector2(0));
    return room * Axes();
}

void ScrollRect::Apply(Vector2 o) {
    if (!_content) return;
    // An axis that is switched off is held at 0, so callers may pass both components.
    o *= Axes();
    if (o == offset()) return;
    _content->SetAnchoredPosition({-o.x, o.y});
    onValueChanged.OnNext(o);
}

void ScrollRect::SetOffset(Vector2 o) {
    StopMovement();
    Apply(glm::clamp(o, Vector2(0), maxOffset()));
    // Without this, a jump made during a drag would count as finger speed in the next Tick.
    _previous = offset();
}

void ScrollRect::StopMovement() {
    _velocity = Vector2(0);
    _gliding = false;
    _glideDone = nullptr;
}

void ScrollRect::ScrollTo(Vector2 o, float duration, std::function<void()> done) {
    o = glm::clamp(o, Vector2(0), maxOffset());
    // A zero duration must not reach Tick, which divides by it; here `done` runs before ScrollTo
    // returns.
    if (duration <= 0) {
        SetOffset(o);
        if (done) done();
        return;
    }
    StopMovement();
    _gliding = true;
    _glideFrom = offset();
    _glideTo = o;
    _glideTime = 0;
    _glideDuration = duration;
    _glideDone = std::move(done);
}

bool ScrollRect::moving() const {
    if (_dragging || _gliding || _velocity != Vector2(0)) return true;
    Vector2 o = offset();
    // Content held past an end may have no velocity yet and still be due to spring back.
    return o != glm::clamp(o, Vector2(0), maxOffset());
}

bool ScrollRect::PointerLocal(Vector2 screen, Vector2& local) const {
    return viewport().ScreenPointToLocal(screen, local);
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
    // A finger on a coasting list catches it.
    if (!_gliding) _velocity = Vector2(0);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!_content || !PointerLocal(e.position, _dragStartPointer)) return;
    StopMovement();
    _dragging = true;
    // Each OnDrag works from this start and the total travel, so rounding and resistance don't
    // pile up from event to event.
    _dragStartOffset = offset();
    _previous = _dragStartOffset;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Vector2 local;
    if (!_dragging || !PointerLocal(e.position, local)) return;
    Vector2 moved = local - _dragStartPointer;
    // Offset x grows leftwards and y upwards: from y 100, a finger moving up 30 asks for 130.
    Vector2 o = _dragStartOffset + Vector2(-moved.x, moved.y);
    const Vector2 hi = maxOffset(), view = viewport().rect().size();
    for (int k = 0; k < 2; ++k) {
        if (elasticity <= 0)
            o[k] = std::clamp(o[k], 0.0f, hi[k]);
        else if (o[k] < 0)
            o[k] = -Rubber(-o[k], view[k]);
        else if (o[k] > hi[k])
            o[k] = hi[k] + Rubber(o[k] - hi[k], view[k]);
    }
    Apply(o);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    if (!inertia) _velocity = Vector2(0);
}

void ScrollRect::Update() {
    Tick(Time::unscaledDeltaTime);
}

void ScrollRect::Tick(float dt) {
    // A zero dt would divide by zero in the drag speed below.
    if (!_content || dt <= 0) return;
    Vector2 o = offset();
    if (_gliding) {
        _glideTime += dt;
        float t = std::min(1.0f, _glideTime / _glideDuration);
        Apply(glm::mix(_glideFrom, _glideTo, t));
        if (t >= 1) {
            _gliding = false;
            // The callback is moved out and the glide closed before the call, so `done` may start
            // a new ScrollTo without it being wiped.
            auto done = std::move(_glideDone);
            _glideDone = nullptr;
            if (done) done();
        }
        _previous = offset();
        return;
    }
    // A frame of 0.016 s gives the new reading a weight of 0.16. A finger that rests before
    // letting go feeds in zeros, so the coast fades.
    if (_dragging) {
        // The finger's speed, smoothed over a few frames: what the content coasts with on release.
        if (inertia) _velocity = glm::mix(_velocity, (o - _previous) / dt, std::min(1.0f, dt * 10));
        _previous = o;
        return;
    }
    const Vector2 hi = maxOffset(), axes = Axes();
    for (int k = 0; k < 2; ++k) {
        if (axes[k] == 0) {
            _velocity[k] = 0;
            continue;
        }
        const float inside = std::clamp(o[k], 0.0f, hi[k]);
        if (o[k] != inside && elasticity > 0) {
            o[k] = Spring(o[k], inside, _velocity[k], elasticity, dt);
            // Snapping the last hundredth lets moving() turn false.
            if (std::fabs(o[k] - inside) < 0.01f) {
                o[k] = inside;
                _velocity[k] = 0;
            }
            continue;
        }
        if (inertia) {
            // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of
            // 1000 is 135 after a second.
            _velocity[k] *= std::pow(decelerationRate, dt);
            if (std::fabs(_velocity[k]) < 1) _velocity[k] = 0;
            o[k] += _velocity[k] * dt;
        } else {
            _velocity[k] = 0;
        }
        // With elasticity on, coasting may pass the end here; the next Tick then takes the spring
        // branch with the speed that is left.
        if (elasticity <= 0 && o[k] != std::clamp(o[k], 0.0f, hi[k])) {
            o[k] = std::clamp(o[k], 0.0f, hi[k]);
            _velocity[k] = 0;
        }
    }
    Apply(o);
    _previous = offset();
}

} // namespace engine
