/*
 * Turns a list of colours into a colour at any point along it by blending the two neighbours.
 * RandomColor is the same lookup, so it can return blends as well as the listed colours.
 */
#include "game/presentation/ParticleGradientPreset.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Color ParticleGradientPreset::Evaluate(float t) const {
    if (_gradient.empty()) return {1, 1, 1, 1};
    if (_gradient.size() == 1) return _gradient.front();
    // With three colours, t = 0.75 gives x = 1.5, i = 1 and u = 0.5: halfway between the second
    // and third.
    const float x = engine::math::Clamp01(t) * static_cast<float>(_gradient.size() - 1);
    // At t = 1, x equals the last index; the cap keeps i + 1 inside the list and u becomes 1, the
    // last colour.
    const std::size_t i = std::min(static_cast<std::size_t>(x), _gradient.size() - 2);
    const float u = x - static_cast<float>(i);
    const engine::Color& a = _gradient[i];
    const engine::Color& b = _gradient[i + 1];
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

engine::Color ParticleGradientPreset::RandomColor(float unit) const {
    return Evaluate(unit);
}

} // namespace game
