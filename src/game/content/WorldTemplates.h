#pragma once
// The level worlds: each level's world file is read once at start, checked against its level, and
// registered in the TemplateRegistry under the level's levelWorldTemplate. A world's template
// builds the field's root (PlayField, BoundsManager, PlantBatches) with the ground, the walls and
// blocks, the harvester spawn points and the plant groups' places; its plants come later, from
// PlayField::GenerateField.
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Prefab;
}

namespace game {

class LevelData;
class LevelsSettings;
class WorldData;

class WorldTemplates {
public:
    // Loud: a missing or bad world file, or a level that asks more of its world than it has
    // (kinds without a group, harvesters without a spawn point), throws engine::AssetError naming
    // the file and the entry. `catalogueFile` names the levels' file in those messages.
    static void RegisterAll(const LevelsSettings& levels,
                            std::string_view catalogueFile = "levels/levels.json");
    // A world's template under `name`.
    static const engine::Prefab& Register(std::shared_ptr<const WorldData> world, std::string name);
    // The registered template of the level's world, or null.
    static const engine::Prefab* For(const LevelData& level);
};

} // namespace game
