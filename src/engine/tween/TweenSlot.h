#pragma once
// One pooled tween (internal to the tween module). Slots are reused: clearing keeps the capacity
// of their containers, so a warm pool creates tweens without allocating.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

enum class TweenKind : std::uint8_t {
    Position,
    LocalPosition,
    LocalScale,
    PunchScale,
    Float,
    Vector2,
    Vector3,
    Sequence
};

struct SequenceItem {
    float at = 0;           // start on the sequence's timeline
    float span = 0;         // a part's whole length
    std::uint32_t part = 0; // slot index of a part; unused for a callback
    bool isCallback = false;
    bool done = false; // in the current cycle
    std::function<void()> callback;
};

struct TweenSlot {
    enum class State : std::uint8_t { Free, Alive, Dead };

    std::uint32_t generation = 1;
    State state = State::Free;
    TweenKind kind = TweenKind::Float;

    Ref<Transform> transform;
    Ref<Object> owner; // liveness of a callback target, or the object set by SetTarget
    const void* key = nullptr;
    const void* altKey = nullptr; // a transform's game object finds its tweens too

    std::function<float()> getFloat;
    std::function<void(const float&)> setFloat;
    std::function<engine::Vector2()> getVector2;
    std::function<void(const engine::Vector2&)> setVector2;
    std::function<engine::Vector3()> getVector3;
    std::function<void(const engine::Vector3&)> setVector3;

    engine::Vector3 from{0};
    engine::Vector3 to{0}; // the punch itself for a punch
    bool hasFrom = false;
    bool started = false;

    float duration = 0;
    float delay = 0;
    float time = 0; // since creation, delay included
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int cycle = 0;
    TweenClock clock = TweenClock::Game;
    int vibrato = 10;
    float elasticity = 1;

    std::int64_t parent = -1; // owning sequence's slot
    std::vector<SequenceItem> items;
    float lastAt = 0; // where Join places a part

    std::function<void()> onStart, onUpdate, onComplete, onKill;
};

} // namespace engine
