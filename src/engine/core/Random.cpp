/*
 * Draws every number from one global four-word state that NextUInt advances by a step, so the same
 * seed and the same order of calls give the same results.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
struct State {
    std::uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
};
State g_state;
} // namespace

void Random::InitState(std::uint32_t seed) {
    // Each word from the previous by the usual 1812433253 multiplier, as is common for xorshift seeding.
    g_state.x = seed;
    // The + 1 keeps the state from becoming all zero, where xorshift would stick: seed 0 gives y =
    // 1.
    g_state.y = g_state.x * 1812433253u + 1u;
    g_state.z = g_state.y * 1812433253u + 1u;
    g_state.w = g_state.z * 1812433253u + 1u;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t t = g_state.x ^ (g_state.x << 11);
    g_state.x = g_state.y;
    g_state.y = g_state.z;
    g_state.z = g_state.w;
    g_state.w = g_state.w ^ (g_state.w >> 19) ^ t ^ (t >> 8);
    return g_state.w;
}

float Random::value() {
    // Keeps 23 bits, which a float holds exactly; the largest value, 8388607, divides to exactly
    // 1.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    // std::lerp is exact at both ends, so Range(a, a) is a and t = 1 gives b.
    return std::lerp(minInclusive, maxInclusive, value());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span can exceed an int, as from -2000000000 to 2000000000.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

Vector2 Random::insideUnitCircle() {
    float a = value() * 2.0f * math::PI;
    // The square root spreads points evenly by area; without it they would crowd the centre.
    float r = std::sqrt(value());
    return {std::cos(a) * r, std::sin(a) * r};
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = value() * 2.0f * math::PI;
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

} // namespace engine
