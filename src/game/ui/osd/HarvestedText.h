#pragma once
// The harvested share as the plates show it: "100%" once the field is all in (the cached
// percentage text would read "100.0%" and more), the cached percentage text below that.
#include <string_view>

#include "game/framework/StringCache.h"

namespace game {

struct HarvestedText {
    static constexpr std::string_view Full = "100%";
    template <class T> static std::string_view Of(T percent) {
        return percent >= 100 ? Full : std::string_view(StringCache::GetPercentageString(percent));
    }
};

} // namespace game
