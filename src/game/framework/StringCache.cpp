/*
 * Turns numbers into text once and afterwards returns references to the stored strings. Each
 * lookup tries its map first; on a miss it assembles the text in the shared builder and stores a
 * copy. The maps and the builder are shared without locking, so calls must not overlap across
 * threads.
 */
#include "game/framework/StringCache.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace game {
namespace {

using Lookup = std::unordered_map<std::int64_t, std::string>;

// unordered_map does not move its elements when it grows, which keeps returned references valid
// across later insertions; a container that relocates elements would break callers.
struct Caches {
    Lookup Cache;
    Lookup DoubleNumbers;
    Lookup PercentageLookup;
    std::string builder;
};

Caches& State() {
    static Caches caches;
    return caches;
}

template <class N> void AppendNumber(std::string& out, N value) {
    // The longest 64-bit value takes 20 characters, sign included, so the conversion always fits.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

const std::string& StringCache::CachedString(int value) {
    return CachedString(static_cast<std::int64_t>(value));
}

const std::string& StringCache::CachedString(std::int64_t value) {
    Caches& s = State();
    auto it = s.Cache.find(value);
    if (it != s.Cache.end()) return it->second;
    s.builder.clear();
    AppendNumber(s.builder, value);
    return s.Cache.emplace(value, s.builder).first->second;
}

const std::string& StringCache::CachedString(bool value) {
    static const std::string kTrue = "true", kFalse = "false";
    return value ? kTrue : kFalse;
}

const std::string& StringCache::CachedDoubleString(int value) {
    if (value < -9 || value > 9) return CachedString(value);
    // Kept apart from Cache because the same key has two texts: 7 is "07" here and "7" there.
    Caches& s = State();
    auto it = s.DoubleNumbers.find(value);
    if (it != s.DoubleNumbers.end()) return it->second;
    s.builder.assign("0");
    AppendNumber(s.builder, value);
    return s.DoubleNumbers.emplace(value, s.builder).first->second;
}

const std::string& StringCache::GetPercentageString(float p) {
    return GetPercentageString(static_cast<double>(p));
}

const std::string& StringCache::GetPercentageString(double p) {
    // llround has no defined result for NaN or infinity, so these read "0.0%".
    if (!std::isfinite(p)) p = 0;
    // Keyed on tenths, rounded: 12.3f is 12.2999... and must still read 12.3%.
    const std::int64_t tenths = std::llround(p * 10.0);
    Caches& s = State();
    auto it = s.PercentageLookup.find(tenths);
    if (it != s.PercentageLookup.end()) return it->second;
    // The sign is written separately because integer division would lose it: -0.5 gives -5 tenths,
    // magnitude 5, and "-0.5%".
    const std::uint64_t magnitude = tenths < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(tenths)
                                               : static_cast<std::uint64_t>(tenths);
    s.builder.clear();
    if (tenths < 0) s.builder += '-';
    AppendNumber(s.builder, magnitude / 10);
    s.builder += Separator;
    AppendNumber(s.builder, magnitude % 10);
    s.builder += Percentage;
    return s.PercentageLookup.emplace(tenths, s.builder).first->second;
}

// From empty caches this leaves 1312 entries: 10 two-digit texts, 301 plain numbers (10..99 are
// shared by the first two loops) and 1001 percentages.
void StringCache::Prewarm() {
    for (int i = 0; i < 100; ++i) CachedDoubleString(i);
    for (int i = 0; i <= 300; ++i) CachedString(i);
    for (int tenths = 0; tenths <= 1000; ++tenths) GetPercentageString(tenths / 10.0);
}

// The texts for true and false live outside these maps, so references to them survive a purge.
void StringCache::PurgeCache() {
    Caches& s = State();
    s.Cache.clear();
    s.DoubleNumbers.clear();
    s.PercentageLookup.clear();
}

std::size_t StringCache::CachedCount() {
    const Caches& s = State();
    return s.Cache.size() + s.DoubleNumbers.size() + s.PercentageLookup.size();
}

} // namespace game
