#pragma once
// Reads a level's world file (assets/levels/worlds/<id>.json). Loud: a bad file throws
// engine::AssetError naming the file, the JSON pointer of the entry and the problem.
//
//   {
//     "walls":  [{"name": "North", "center": [0, 85.5], "size": [172, 1], "height": 2}, ...],
//     "blocks": [{"name": "Pond", "center": [30, -20], "size": [24, 16], "color": "#3F7FBF"}],
//     "zones":  [ ...as ZonesLoader reads them, naming walls and blocks... ],
//     "harvesterSpawnDots": [{"at": [0, -70], "course": 0}, ...],
//     "groupsPlantsSpawnDots": [
//       {"name": "West", "grids": [{"from": [-80, -80], "count": [6, 6], "step": [5, 5], "angle": 90}],
//        "spawnDots": [{"at": [12, 40], "angle": 0}]}
//     ],
//     "groundColor": "#6B9A3C"
//   }
//
// Positions are [x, z] in metres on the ground; "center" and "size" are the box's footprint, and
// "height" (2 by default) how tall it stands. A grid lays count[0] x count[1] places from "from",
// "step" apart, each tile turned by "angle". Names are shared by walls and blocks and must be
// unique. The loader refuses a world without walls, an outer zone, spawn points or plant groups, an
// empty group, and a spawn point or plant place standing inside a wall or block.
#include <memory>
#include <string_view>

#include "game/field/WorldData.h"

namespace game {

class LevelData;

class WorldLoader {
public:
    // A resource path, with or without ".json" ("levels/worlds/field_01_meadow").
    static std::shared_ptr<WorldData> Load(std::string_view path);
    // From text; `file` names the source in messages and gives the world its id.
    static std::shared_ptr<WorldData> Parse(std::string_view text, std::string_view file);
    // A level against its world: the world has a group for every kind the level lists (each owns
    // one) and a spawn point for the player and each bot. `entry` names the level in messages
    // ("levels/levels.json /levels/2").
    static void CheckLevel(const WorldData& world, const LevelData& level, std::string_view entry);
};

} // namespace game
