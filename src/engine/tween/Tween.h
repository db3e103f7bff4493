#pragma once
// The tween module: tweens of transforms (position, local position, scale, punch-scale), of any
// property through callbacks (UI sizes and alphas, plain values), sequences, loops and kill by
// target. Tweens run once per frame in the frame loop's Frame stage, on game time or real time.
// A tween whose target is destroyed stops at the next step without running its callbacks. Tweens
// are pooled: once the pool is warm, starting and running them allocates nothing beyond what the
// callbacks given to them hold.
//
// Use (in namespace engine)
//   Tween::Scale(model, 1, 0.3f).SetEase(Ease::OutBack).SetFrom(Vector3(0));
//   Tween::PunchScale(model, Vector3(0.2f), 0.4f, 10, 1).SetDelay(0.1f);
//   Sequence seq = Tween::NewSequence();
//   seq.Append(Tween::LocalMove(panel, up, 0.2f)).Join(Tween::Fade(alpha, 1, 0.2f)).AppendInterval(1)
//       .AppendCallback([] { ... });
//   Tween::Kill(model);       // every tween of the object, as it stands
//   Tween::Kill(model, true); // or jumped to their ends, with their completion callbacks
#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class Object;
class Transform;

class Tween {
public:
    // Transform tweens start from the value the transform has when they start (after their
    // delay), unless given SetFrom. Tween::Kill finds them by the transform or its game object.
    static TweenHandle Move(Transform& target, const Vector3& to, float duration);
    static TweenHandle LocalMove(Transform& target, const Vector3& to, float duration);
    static TweenHandle Scale(Transform& target, const Vector3& to, float duration);
    static TweenHandle Scale(Transform& target, float to, float duration);
    // A vibration of the local scale around its start by `punch`, ending exactly at the start.
    static TweenHandle PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1);

    // Callback targets; Tween::Kill finds them by their owner.
    static TweenHandle Size(TweenTarget<Vector2> target, const Vector2& to, float duration);
    static TweenHandle Fade(TweenTarget<float> target, float to, float duration);
    static TweenHandle To(TweenTarget<float> target, float to, float duration);
    static TweenHandle To(TweenTarget<Vector2> target, const Vector2& to, float duration);
    static TweenHandle To(TweenTarget<Vector3> target, const Vector3& to, float duration);
    static TweenHandle Value(float from, float to, float duration, std::function<void(const float&)> onValue);

    static Sequence NewSequence();

    // Kills the top-level tweens and sequences of `target`; returns how many.
    static int Kill(const Object& target, bool complete = false);
    // The same by a Ref's Key(), which still names a destroyed object.
    static int KillByKey(const void* targetKey, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
    // Running top-level tweens and sequences.
    static int ActiveCount();

    // Joins the frame loop; creating a tween does it too.
    static void Init();
    // One step of every tween; the frame loop calls it.
    static void Update(float gameDelta, float realDelta);
    // Drops every tween without callbacks (between tests; never from a tween's callback).
    static void Reset();
};

} // namespace engine
