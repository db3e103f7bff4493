#pragma once
// The value operations of the tween helpers. DoOperation has no result for a type the kind of value
// does not support (InOutBack for floats and colours, any unknown type); it logs that, and the
// helper leaves the frame update.
#include <optional>

#include "engine/math/Math.h"
#include "game/framework/TweenType.h"

namespace game {

class TweenExt {
public:
    static bool IsTowardsType(TweenType type);
    // Negative and not-a-number components become 0.
    static engine::Vector3 ClampToPositive(const engine::Vector3& v);

    // MoveTowards: `time` is the largest step. Lerp: `time` is the fraction, clamped to [0, 1].
    // InOutBack: BackEaseInOut per component.
    static std::optional<engine::Vector3> DoOperation(TweenType type, const engine::Vector3& start,
                                                      const engine::Vector3& end, float time);
    static std::optional<engine::Vector2> DoOperation(TweenType type, const engine::Vector2& start,
                                                      const engine::Vector2& end, float time);
    static std::optional<float> DoOperation(TweenType type, float start, float end, float time);
    static std::optional<engine::Color> DoOperation(TweenType type, const engine::Color& start,
                                                    const engine::Color& end, float time);

    static engine::Color MoveTowards(const engine::Color& c0, const engine::Color& c1, float delta);
    static engine::Vector2 EaseInOut(const engine::Vector2& start, const engine::Vector2& end, float time);
    static engine::Vector3 EaseInOut(const engine::Vector3& start, const engine::Vector3& end, float time);
    // The back ease in-out with the standard overshoot; t is clamped above at 1 only.
    static float BackEaseInOut(float start, float end, float t);
};

} // namespace game
