#pragma once
// A handle to one running tween or sequence. Handles are small values; a handle whose tween has
// completed or been killed is stale, and every call on it does nothing. Configure a tween in the
// frame that creates it, before adding it to a sequence.
#include <cstdint>
#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/Easing.h"

namespace engine {

class Object;

enum class LoopType : std::uint8_t { Restart, Yoyo };
// Game time follows Time::timeScale; real time does not (menus shown while the game is paused).
enum class TweenClock : std::uint8_t { Game, Real };

class TweenHandle {
public:
    TweenHandle() = default;

    // False once the tween completed or was killed.
    bool IsActive() const;
    // One cycle, without delay or loops.
    float Duration() const;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // `loops` cycles in all; -1 repeats forever. Sequences restart (a yoyo sequence restarts too).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetUpdate(TweenClock clock);
    // The object that Tween::Kill finds this tween by; it also stops the tween when destroyed.
    TweenHandle& SetTarget(const Object& target);
    // Start here instead of at the value the property has when the tween starts.
    TweenHandle& SetFrom(float from);
    TweenHandle& SetFrom(const Vector2& from);
    TweenHandle& SetFrom(const Vector3& from);

    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    // After completion, or after a kill; not when the tween stops because its target died.
    TweenHandle& OnKill(std::function<void()> callback);

    // With `complete`, the target first jumps to the end and OnComplete runs.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenRunner;
    TweenHandle(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0; // 0 never names a live tween
};

} // namespace engine
