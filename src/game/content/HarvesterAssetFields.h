#pragma once
// Reading helpers shared by the harvester and truck asset files: vectors as [x, y, z], colours through the
// reader's ReadColor ("#RRGGBB"), layer masks as layer names separated by spaces, eases by name. Loud through
// the reader.
#include <cstdint>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/tween/Easing.h"

namespace game {

class JsonAssetReader;

class HarvesterAssetFields {
public:
    static void ReadVector3(JsonAssetReader& r, std::string_view key, engine::Vector3& out);
    // Every name must be a defined layer ("Obstacle Wall").
    static void ReadMask(JsonAssetReader& r, std::string_view key, std::uint32_t& out);
    static void ReadEase(JsonAssetReader& r, std::string_view key, engine::Ease& out);
    // A box given as {"Center": [x, y, z], "Size": [x, y, z]}.
    static void ReadBox(JsonAssetReader& r, std::string_view key, engine::Vector3& center,
                        engine::Vector3& size);
};

} // namespace game
