/*
 * Draws repeatable numbers from a table of 55 entries filled from the seed. InternalSample
 * advances two indices through the table, subtracts one entry from the other and stores the result
 * back, and the instance methods scale that integer to the range asked for. The order and number
 * of draws are part of the sequence, so an added or dropped draw changes every later result. The
 * vector overloads leave this state alone.
 */
#include "game/framework/CRandom.h"

#include <chrono>
#include <climits>

#include "engine/core/Random.h"

namespace game {
namespace {

constexpr int MBIG = INT_MAX;
constexpr int MSEED = 161803398;

// The generator's arithmetic wraps at 32 bits (a negative seed entry minus a large one overflows).
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Keeps the low 32 bits of the millisecond count, so the seed wraps round and can be negative.
int TickCount() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<int>(static_cast<std::uint32_t>(ms));
}

} // namespace

CRandom::CRandom() : CRandom(TickCount()) {}

CRandom::CRandom(int seed) : _seed(seed) {
    // INT_MIN has no positive counterpart in int, so it is mapped to INT_MAX by hand. Seeds 5 and
    // -5 give the same sequence.
    const int subtraction = seed == INT_MIN ? INT_MAX : (seed < 0 ? -seed : seed);
    int mj = MSEED - subtraction;
    _seedArray[55] = mj;
    int mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the indices 21, 42, 8, ... visit each of 1 to 54 once; 55
        // was filled above.
        const int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk += MBIG;
        mj = _seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            int& s = _seedArray[i];
            // The partner index stays within 1 to 55: i = 1 reads entry 32 and i = 25 reads entry
            // 1. Entry 0 is never used.
            s = WrapSub(s, _seedArray[1 + (i + 30) % 55]);
            if (s < 0) s += MBIG;
        }
    }
    _inext = 0;
    // The first sample reads entries 1 and 22. Both indices then step together and wrap from 55 to
    // 1, which keeps their distance.
    _inextp = 21;
}

int CRandom::InternalSample() {
    int inext = _inext + 1;
    if (inext >= 56) inext = 1;
    int inextp = _inextp + 1;
    if (inextp >= 56) inextp = 1;
    int r = WrapSub(_seedArray[inext], _seedArray[inextp]);
    // Together with the next line this keeps r in 0 to MBIG - 1, so Sample never reaches 1; a
    // difference of -1 becomes 2147483646.
    if (r == MBIG) --r;
    if (r < 0) r += MBIG;
    _seedArray[inext] = r;
    _inext = inext;
    _inextp = inextp;
    return r;
}

int CRandom::Next() {
    return InternalSample();
}

int CRandom::Next(int maxValue) {
    return static_cast<int>(Sample() * maxValue);
}

double CRandom::Sample() {
    return InternalSample() * (1.0 / MBIG);
}

double CRandom::GetSampleForLargeRange() {
    int r = InternalSample();
    const bool negative = InternalSample() % 2 == 0;
    if (negative) r = -r;
    double d = r;
    // Shifts the signed draw, from -(MBIG - 1) to MBIG - 1, up to 0 to 2 * MBIG - 2. The divisor
    // is one more than that top value, so the result stays below 1.
    d += MBIG - 1;
    d /= 2.0 * MBIG - 1;
    return d;
}

int CRandom::Range(int min, int max) {
    // Worked in 64 bits, since a span such as -2000000000 to 2000000000 does not fit an int. For 3
    // to 7, a sample of 0.6 gives 3 + 2 = 5.
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    if (range <= INT_MAX) return static_cast<int>(min + static_cast<std::int64_t>(Sample() * range));
    return static_cast<int>(static_cast<std::int64_t>(GetSampleForLargeRange() * range) + min);
}

float CRandom::Range(float min, float max) {
    // The cast to float can round a result just below max up to max itself.
    return static_cast<float>(Sample() * (static_cast<double>(max) - min) + min);
}

engine::Vector2 CRandom::Range(const engine::Vector2& min, const engine::Vector2& max) {
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    return {x, y};
}

engine::Vector3 CRandom::Range(const engine::Vector3& min, const engine::Vector3& max) {
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    const float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}

} // namespace game
