/*
 * Computes one tween step for vectors, floats and colours, given a tween type, a start, an end and
 * a `time` whose meaning depends on the type. The two vector overloads of DoOperation share one
 * template, while floats and colours have switches of their own with fewer types. A type that a
 * switch does not handle is logged through Unsupported and comes back as an empty optional, so a
 * caller has to test the result before using it. Nothing is kept between calls.
 */
#include "game/framework/TweenExt.h"

#include <cmath>

#include "engine/core/Log.h"

namespace game {
namespace {

// Steps along the straight line by length, not per axis: from (0, 0) to (3, 4) with time 2 the
// distance is 5 and the result (1.2, 1.6). A step that covers the distance returns `end` itself,
// so arrival can be tested by equality.
template <class V> V MoveTowardsVector(const V& start, const V& end, float time) {
    const V d = end - start;
    const float distance = std::sqrt(glm::dot(d, d));
    // The zero test must come first: with start equal to end and a negative time, the division
    // below would give NaN.
    if (distance == 0.0f || (time >= 0.0f && distance <= time)) return end;
    return start + d / distance * time; // a negative time moves away
}

void Unsupported(TweenType type, const char* kind) {
    engine::Log::Errorf("TweenExt:: tween type {} is not implemented for {}", static_cast<int>(type), kind);
}

// One operation table for 2D and 3D vectors.
template <class V>
std::optional<V> DoVectorOperation(TweenType type, const V& start, const V& end, float time,
                                   const char* kind) {
    // No default case: an enum value outside the three falls out of the switch to the log and the
    // empty result.
    switch (type) {
    case TweenType::MoveTowards:
        return MoveTowardsVector(start, end, time);
    case TweenType::Lerp:
        // The clamp stops a late frame with time above 1 from overshooting `end`; InOutBack below
        // leaves the range on purpose.
        return start + (end - start) * engine::math::Clamp01(time);
    case TweenType::InOutBack:
        return TweenExt::EaseInOut(start, end, time);
    }
    Unsupported(type, kind);
    return std::nullopt;
}

} // namespace

bool TweenExt::IsTowardsType(TweenType type) {
    return type == TweenType::MoveTowards;
}

engine::Vector3 TweenExt::ClampToPositive(const engine::Vector3& v) {
    auto clamp = [](float c) { return c > 0.0f ? c : 0.0f; }; // NaN fails the test too
    return {clamp(v.x), clamp(v.y), clamp(v.z)};
}

std::optional<engine::Vector3> TweenExt::DoOperation(TweenType type, const engine::Vector3& start,
                                                     const engine::Vector3& end, float time) {
    return DoVectorOperation(type, start, end, time, "3D vectors");
}

std::optional<engine::Vector2> TweenExt::DoOperation(TweenType type, const engine::Vector2& start,
                                                     const engine::Vector2& end, float time) {
    return DoVectorOperation(type, start, end, time, "2D vectors");
}

std::optional<float> TweenExt::DoOperation(TweenType type, float start, float end, float time) {
    switch (type) {
    case TweenType::MoveTowards:
        return engine::math::MoveTowards(start, end, time);
    case TweenType::Lerp:
        return engine::math::Lerp(start, end, time);
    default:
        break;
    }
    Unsupported(type, "floats");
    return std::nullopt;
}

std::optional<engine::Color> TweenExt::DoOperation(TweenType type, const engine::Color& start,
                                                   const engine::Color& end, float time) {
    switch (type) {
    case TweenType::MoveTowards:
        return MoveTowards(start, end, time);
    case TweenType::Lerp: {
        // One clamped fraction serves all four channels, so they arrive together, unlike in
        // MoveTowards.
        const float t = engine::math::Clamp01(time);
        return engine::Color{start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t,
                             start.b + (end.b - start.b) * t, start.a + (end.a - start.a) * t};
    }
    default:
        break;
    }
    Unsupported(type, "colours");
    return std::nullopt;
}

// Each channel, alpha included, moves by up to `delta` on its own, so a channel with a shorter way
// arrives earlier. The using declaration is needed because the plain name would otherwise find
// this member instead of the float function.
engine::Color TweenExt::MoveTowards(const engine::Color& c0, const engine::Color& c1, float delta) {
    using engine::math::MoveTowards;
    return {MoveTowards(c0.r, c1.r, delta), MoveTowards(c0.g, c1.g, delta), MoveTowards(c0.b, c1.b, delta),
            MoveTowards(c0.a, c1.a, delta)};
}

engine::Vector2 TweenExt::EaseInOut(const engine::Vector2& start, const engine::Vector2& end, float time) {
    return {BackEaseInOut(start.x, end.x, time), BackEaseInOut(start.y, end.y, time)};
}

engine::Vector3 TweenExt::EaseInOut(const engine::Vector3& start, const engine::Vector3& end, float time) {
    return {BackEaseInOut(start.x, end.x, time), BackEaseInOut(start.y, end.y, time),
            BackEaseInOut(start.z, end.z, time)};
}

// Two cubic halves that meet at the midpoint. From 0 to 10, t = 0.25 gives about -1, t = 0.5 gives
// 5 and t = 0.75 about 11, so callers must accept values outside start and end.
float TweenExt::BackEaseInOut(float start, float end, float t) {
    if (t >= 1.0f) return end; // exactly, where start + (end - start) could round
    const float c = end - start;
    float u = 2.0f * t;
    if (u < 1.0f) return start + c / 2.0f * u * u * (3.5949094f * u - 2.5949094f);
    // Shifts the second half to run from -1 to 0, where the bracket grows from 1 to 2 and the
    // result from the midpoint to `end`.
    u -= 2.0f;
    return start + c / 2.0f * (u * u * (3.5949094f * u + 2.5949094f) + 2.0f);
}

} // namespace game
