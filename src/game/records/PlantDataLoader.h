#pragma once
// Reads the plant kinds: one JSON file per kind under assets/plants. Loud, like every loader of
// authored data: a bad file throws engine::AssetError naming the file, the JSON pointer and the
// problem; an unknown key is a warning. A kind is named after its file's stem.
#include <memory>
#include <string_view>
#include <vector>

#include "game/records/PlantData.h"

namespace game {

class PlantDataLoader {
public:
    static constexpr std::string_view kDirectory = "plants";

    // Every *.json of `directory`, in file-name order. Ids must be unique; at least one kind.
    static std::vector<std::shared_ptr<PlantData>> LoadAll(std::string_view directory = kDirectory);
    static std::shared_ptr<PlantData> Load(std::string_view path);
    // From text; `file` names the source in messages and gives the kind its name. On a throw the
    // kind is untouched.
    static void Parse(std::string_view text, std::string_view file, PlantData& into);
};

} // namespace game
