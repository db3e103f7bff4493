#pragma once
// The authored list of bot names, drawn without repetition within a cycle.
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/DataAsset.h"

namespace game {

class PlayerNames : public DataAsset {
public:
    static constexpr std::string_view kPath = "names/player_names.json";

    const std::vector<std::string>& Names() const { return _names; }
    void SetNames(std::vector<std::string> names) {
        _names = std::move(names);
        _rndList.clear();
    }
    // The next name of the current cycle; a new cycle starts when every name was drawn.
    std::string Roll();

    // Loud: a missing file, a missing or empty list, or a name that is not text names the file and
    // the entry.
    static PlayerNames Load(std::string_view path = kPath);
    static PlayerNames Parse(std::string_view text, std::string_view file);

private:
    std::vector<std::string> _names;
    std::vector<std::string> _rndList;
};

} // namespace game
