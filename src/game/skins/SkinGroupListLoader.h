#pragma once
// Reads the skin catalogue from assets/skins/skin_groups.json. Loud, like every loader of authored
// data: a bad file throws engine::AssetError naming the file, the JSON pointer and the problem.
#include <memory>
#include <string_view>

#include "game/skins/SkinGroupList.h"

namespace game {

class SkinGroupListLoader {
public:
    static constexpr std::string_view kPath = "skins/skin_groups.json";

    static std::shared_ptr<SkinGroupList> Load(std::string_view path = kPath);
    // From text; `file` names the source in messages and gives the catalogue its name.
    static std::shared_ptr<SkinGroupList> Parse(std::string_view text, std::string_view file);
};

} // namespace game
