#pragma once
// The audio assets' reads of a number that must lie in a range: out of it, one line naming the
// file, the entry and the range.
#include <string_view>

#include <fmt/format.h>

#include "game/records/JsonAssetReader.h"

namespace game {

template <class T> void ReadBounded(JsonAssetReader& r, std::string_view key, T& out, T lo, T hi) {
    r.Read(key, out);
    if (out < lo || out > hi) r.Fail(key, fmt::format("must be {} to {}", lo, hi));
}

} // namespace game
