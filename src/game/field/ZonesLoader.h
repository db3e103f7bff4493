#pragma once
// The zones part of a world file: its "zones" array, read from inside the world's own loader.
//
//   "zones": [
//     {"ZoneName": "Field", "OuterWalls": true, "ZoneType": "Container",
//      "TopWall": "North", "RightWall": "East", "BottomWall": "South", "LeftWall": "West"},
//     {"ZoneName": "Barn", "ZoneType": "Walls", "TopWall": "Barn", "RightWall": "Barn", ...}
//   ]
//
// Walls are named; the world resolves the names to its wall colliders. A wall key left out leaves
// that side open. Loud: a world without exactly one outer zone, a zone without a type, or a zone
// naming a wall the world does not have stops loading with engine::AssetError naming the file and
// the zone.
#include <functional>
#include <string_view>
#include <vector>

#include "game/field/ZoneInfo.h"

namespace engine {
class Collider;
}

namespace game {

class JsonAssetReader;

class ZonesLoader {
public:
    // The world's wall collider of that name, or nullptr when it has none.
    using WallLookup = std::function<engine::Collider*(std::string_view name)>;

    // `world` is the reader of the world file's top-level object.
    static std::vector<ZoneInfo> ReadZones(JsonAssetReader& world, const WallLookup& findWall);
};

} // namespace game
