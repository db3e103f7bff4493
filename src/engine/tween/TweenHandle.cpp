/*
 * Resolves the handle's index and generation to a live slot on each call and does nothing when
 * that fails, so a stale handle leaves the slot's next tween alone. Setters write fields of the
 * slot that TweenRunner reads when it steps the tween.
 */
#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

bool TweenHandle::IsActive() const {
    return TweenRunner::Resolve(*this) != nullptr;
}

float TweenHandle::Duration() const {
    TweenSlot* s = TweenRunner::Resolve(*this);
    return s ? s->duration : 0.0f;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) s->ease = ease;
    return *this;
}

// Negative and NaN delays become 0. A sequence reads the delay when the part is added, so later
// changes do not move it.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) s->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) {
        // Any negative count means forever and zero still plays once: -5 becomes -1, 0 becomes 1.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(TweenClock clock) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) s->clock = clock;
    return *this;
}

// Replaces the keys set at creation, but a transform tween still stops when its transform dies.
TweenHandle& TweenHandle::SetTarget(const Object& target) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) {
        s->owner = const_cast<Object*>(&target); // a Ref only reads the object's life token
        s->key = target.Token();
        // Otherwise the old game object would still match a kill.
        s->altKey = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::SetFrom(float from) {
    return SetFrom(Vector3(from, 0, 0));
}

TweenHandle& TweenHandle::SetFrom(const Vector2& from) {
    return SetFrom(Vector3(from, 0));
}

TweenHandle& TweenHandle::SetFrom(const Vector3& from) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) {
        s->from = from;
        // Keeps Begin from overwriting this with the current value.
        s->hasFrom = true;
    }
    return *this;
}

// Each event has one callback; a second call replaces the first.
TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) s->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) s->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) s->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
    if (TweenSlot* s = TweenRunner::Resolve(*this)) s->onKill = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TweenRunner::Kill(*this, complete);
}

} // namespace engine
