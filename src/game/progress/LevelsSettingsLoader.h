#pragma once
// Reads the level catalogue (assets/levels/levels.json). Loud: a bad file throws engine::AssetError
// naming the file, the JSON pointer and the problem; an unknown key is a warning. Levels name their
// plant kinds by id; the catalogue keeps the kinds it was given alive.
//
// The loader refuses a catalogue that could not be played through: no levels, a duplicate id, a
// level without plant kinds or with chances that add up to 0, a level after the first without
// unlock requirements, or a requirement for a kind that grows on no earlier level.
#include <memory>
#include <string_view>
#include <vector>

#include "game/progress/LevelsSettings.h"

namespace game {

class PlantData;

class LevelsSettingsLoader {
public:
    static constexpr std::string_view kPath = "levels/levels.json";

    static std::shared_ptr<LevelsSettings> Load(const std::vector<std::shared_ptr<PlantData>>& plants,
                                                std::string_view path = kPath);
    // The plant kinds from PlantDataLoader's directory, then the catalogue.
    static std::shared_ptr<LevelsSettings> LoadWithPlants(std::string_view path = kPath);
    // From text; `file` names the source in messages and gives the catalogue its name.
    static std::shared_ptr<LevelsSettings> Parse(std::string_view text, std::string_view file,
                                                 const std::vector<std::shared_ptr<PlantData>>& plants);
};

} // namespace game
