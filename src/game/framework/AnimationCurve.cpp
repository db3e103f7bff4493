/*
 * Sorts the keys once at construction, so each evaluation is a binary search for the two
 * neighbouring keys and a blend of their values.
 */
#include "game/framework/AnimationCurve.h"

#include <algorithm>

namespace game {

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys, bool smoothKeys)
    : smooth(smoothKeys), _keys(keys) {
    // Stable, so keys with equal times keep the order given and can form a step: (1, 2), (1, 5)
    // rises towards 2 before time 1 and leaves from 5 after it.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // With time strictly between the first and last key, next is neither the first key nor the
    // end, so next - 1 is valid.
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    // Smoothstep: u = 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 stay as they are.
    if (smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

} // namespace game
