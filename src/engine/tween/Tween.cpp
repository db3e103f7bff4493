/*
 * Builds tweens by taking a pooled slot from TweenRunner and filling in its target, end value and
 * accessors; the property is not touched until the runner steps it. Transform tweens go through
 * OnTransform and callback tweens through WithOwner, which set the keys they are later killed by.
 * End values of any width are stored as a Vector3. Kills, queries and frame calls pass straight to
 * the runner.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

// The handle was made just now, so Resolve cannot give null here.
TweenHandle OnTransform(TweenKind kind, Transform& target, const Vector3& to, float duration) {
    TweenHandle h = TweenRunner::Create(kind, duration);
    TweenSlot& s = *TweenRunner::Resolve(h);
    s.transform = &target;
    // Two keys, so that a kill by the transform and one by its game object both match.
    s.key = target.Token();
    s.altKey = target.gameObject().Token();
    s.to = to;
    return h;
}

// Returns the slot through `slot` so the caller can move its accessors in. An owner whose Key() is
// null gives a tween that no owner's death stops.
TweenHandle WithOwner(TweenKind kind, const Ref<Object>& owner, const Vector3& to, float duration,
                      TweenSlot*& slot) {
    TweenHandle h = TweenRunner::Create(kind, duration);
    slot = TweenRunner::Resolve(h);
    slot->owner = owner;
    slot->key = owner.Key();
    slot->to = to;
    return h;
}

} // namespace

TweenHandle Tween::Move(Transform& target, const Vector3& to, float duration) {
    return OnTransform(TweenKind::Position, target, to, duration);
}

TweenHandle Tween::LocalMove(Transform& target, const Vector3& to, float duration) {
    return OnTransform(TweenKind::LocalPosition, target, to, duration);
}

TweenHandle Tween::Scale(Transform& target, const Vector3& to, float duration) {
    return OnTransform(TweenKind::LocalScale, target, to, duration);
}

TweenHandle Tween::Scale(Transform& target, float to, float duration) {
    return Scale(target, Vector3(to), duration);
}

// `to` holds the size of the punch here, not an end value: Apply adds it, scaled by the swing, to
// the starting scale. From 1 with a punch of 0.2 the scale stays between 0.8 and 1.2.
TweenHandle Tween::PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato,
                              float elasticity) {
    TweenHandle h = OnTransform(TweenKind::PunchScale, target, punch, duration);
    TweenSlot& s = *TweenRunner::Resolve(h);
    s.ease = Ease::Linear; // the decay is the punch's own
    s.vibrato = vibrato;
    s.elasticity = elasticity;
    return h;
}

TweenHandle Tween::Size(TweenTarget<Vector2> target, const Vector2& to, float duration) {
    return To(std::move(target), to, duration);
}

TweenHandle Tween::Fade(TweenTarget<float> target, float to, float duration) {
    return To(std::move(target), to, duration);
}

// The value travels in x alone.
TweenHandle Tween::To(TweenTarget<float> target, float to, float duration) {
    TweenSlot* s = nullptr;
    TweenHandle h = WithOwner(TweenKind::Float, target.owner, Vector3(to, 0, 0), duration, s);
    s->getFloat = std::move(target.get);
    s->setFloat = std::move(target.set);
    return h;
}

TweenHandle Tween::To(TweenTarget<Vector2> target, const Vector2& to, float duration) {
    TweenSlot* s = nullptr;
    TweenHandle h = WithOwner(TweenKind::Vector2, target.owner, Vector3(to, 0), duration, s);
    s->getVector2 = std::move(target.get);
    s->setVector2 = std::move(target.set);
    return h;
}

TweenHandle Tween::To(TweenTarget<Vector3> target, const Vector3& to, float duration) {
    TweenSlot* s = nullptr;
    TweenHandle h = WithOwner(TweenKind::Vector3, target.owner, to, duration, s);
    s->getVector3 = std::move(target.get);
    s->setVector3 = std::move(target.set);
    return h;
}

// No getter is set, so the start has to come from SetFrom.
TweenHandle Tween::Value(float from, float to, float duration, std::function<void(const float&)> onValue) {
    TweenTarget<float> target;
    target.set = std::move(onValue);
    return To(std::move(target), to, duration).SetFrom(from);
}

// Starts with no length and grows as parts, callbacks and intervals are added.
Sequence Tween::NewSequence() {
    return TweenRunner::AsSequence(TweenRunner::Create(TweenKind::Sequence, 0));
}

int Tween::Kill(const Object& target, bool complete) {
    return TweenRunner::KillByKey(target.Token(), complete);
}

// Tweens whose owner is already destroyed are counted too, but stop without callbacks.
int Tween::KillByKey(const void* targetKey, bool complete) {
    return TweenRunner::KillByKey(targetKey, complete);
}

int Tween::KillAll(bool complete) {
    return TweenRunner::KillAll(complete);
}

bool Tween::IsTweening(const Object& target) {
    return TweenRunner::IsTweening(target.Token());
}

int Tween::ActiveCount() {
    return TweenRunner::ActiveCount();
}

void Tween::Init() {
    TweenRunner::EnsureSystem();
}

void Tween::Update(float gameDelta, float realDelta) {
    TweenRunner::Update(gameDelta, realDelta);
}

// The frame system stays registered, so new tweens run without another Init.
void Tween::Reset() {
    TweenRunner::Reset();
}

} // namespace engine
