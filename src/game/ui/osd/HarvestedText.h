#pragma once
// The harvested share as the plates show it: "100%" once the field is all in (the cached
// percentage text would read "100.0%" and more), the cached percentage text below that.
#include <string_view>

#include "game/framework/StringCache.h"

namespace game {

struct HarvestedText {
    static constexpr std::string_view Full = "100%";
    // Every tenth below 100% into the cache ahead of a match, so no plate's first sight of a
    // value allocates mid-match (the cache is emptied in the main menu).
    static void Warm() {
        for (int tenths = 0; tenths < 1000; ++tenths) StringCache::GetPercentageString(tenths / 10.0);
    }
    template <class T> static std::string_view Of(T percent) {
        return percent >= 100 ? Full : std::string_view(StringCache::GetPercentageString(percent));
    }
};

} // namespace game
