#pragma once
// The pool and the per-frame stepping of every tween (internal to the tween module; use Tween.h).
#include <cstdint>
#include <functional>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

class TweenRunner {
public:
    static TweenHandle Create(TweenKind kind, float duration);
    // The slot of a live tween, or null for a stale handle.
    static TweenSlot* Resolve(const TweenHandle& handle);
    static Sequence AsSequence(const TweenHandle& handle) { return Sequence(handle); }

    // Parts are placed at `at` on the sequence's timeline; a part's own delay moves it later.
    static void AddPart(const TweenHandle& sequence, const TweenHandle& part, float at);
    static void AddCallback(const TweenHandle& sequence, float at, std::function<void()> callback);
    // Where Append and Join place the next part.
    static float EndOf(const TweenHandle& sequence);
    static float LastPartStartOf(const TweenHandle& sequence);
    static void Extend(const TweenHandle& sequence, float seconds);

    static void Kill(const TweenHandle& handle, bool complete);
    static int KillByKey(const void* key, bool complete);
    static int KillAll(bool complete);
    static bool IsTweening(const void* key);
    static int ActiveCount();

    static void Update(float gameDelta, float realDelta);
    static void Reset();
    static void EnsureSystem();
    // Makes sure this many tweens can run at once without the runner growing mid-match.
    static void Reserve(std::size_t count);
};

} // namespace engine
