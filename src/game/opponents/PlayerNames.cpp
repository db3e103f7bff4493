/*
 * Reads a list of names from JSON and deals them out at random. Load and Parse share one reading
 * step, which checks the list and hands it to SetNames; Roll then takes names from a working copy
 * and refills it when it runs out.
 */
#include "game/opponents/PlayerNames.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "PlayerNames";

void Read(JsonAssetReader& r, PlayerNames& out) {
    std::vector<std::string> names;
    r.Read("names", names);
    if (names.empty()) r.Fail("names", "a non-empty list of names is required");
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].empty())
            r.Fail("names", fmt::format("entry {} is empty; a name is a non-empty text", i));
    out.SetNames(std::move(names));
}
} // namespace

std::string PlayerNames::Roll() {
    // Draws shrink this copy, so _names stays whole for the next cycle. The last name of one cycle
    // can also be the first of the next.
    if (_rndList.empty()) _rndList = _names;
    // Still empty after the refill means there are no names at all, and so no valid index to draw.
    if (_rndList.empty()) return {};
    int i = engine::Random::Range(0, static_cast<int>(_rndList.size()));
    std::string name = std::move(_rndList[static_cast<std::size_t>(i)]);
    _rndList.erase(_rndList.begin() + i);
    return name;
}

PlayerNames PlayerNames::Load(std::string_view path) {
    PlayerNames result;
    JsonAssetReader::ReadFile(path, kOwner, [&result](JsonAssetReader& r) { Read(r, result); });
    result.SetName(std::string(path));
    return result;
}

PlayerNames PlayerNames::Parse(std::string_view text, std::string_view file) {
    PlayerNames result;
    JsonAssetReader::ReadText(text, file, kOwner, [&result](JsonAssetReader& r) { Read(r, result); });
    result.SetName(std::string(file));
    return result;
}

} // namespace game
