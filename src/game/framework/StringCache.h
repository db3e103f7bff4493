#pragma once
// Number-to-text for the screens. Each distinct value is turned into text once and then served from
// the cache, so a label refreshed every frame allocates nothing. The returned references stay valid
// until PurgeCache.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class StringCache {
public:
    static constexpr std::string_view Separator = ".";
    static constexpr std::string_view Percentage = "%";

    static const std::string& CachedString(int value);
    static const std::string& CachedString(std::int64_t value);
    static const std::string& CachedString(bool value);
    // Two digits for 0..9 ("07"); anything else as CachedString. Callers pass non-negative values.
    static const std::string& CachedDoubleString(int value);
    // "12.5%", "100.0%": one decimal always. Callers pass values with at most one decimal place.
    static const std::string& GetPercentageString(float p);
    static const std::string& GetPercentageString(double p);

    // Fills the caches with what a match shows (clock digits, counts, every percentage with one
    // decimal), so the first showing of a value does not allocate in the middle of play.
    static void Prewarm();
    // Empties the three caches (entering the main menu bounds their growth).
    static void PurgeCache();
    // Entries held over all three caches.
    static std::size_t CachedCount();
};

} // namespace game
