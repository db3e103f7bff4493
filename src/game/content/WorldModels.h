#pragma once
// The look of a field's walls and blocks, the tilled ground under its crops and the scenery beyond
// its walls. Walls are hedges with a white rail; blocks take their look from their name (barns and
// manors, water, tree rows, rocks, dunes, terraces, canyons), so the authored boxes read as places.
// Meshes are built in the wall's own space: centred on it, from its foot to its top.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Mesh;
}

namespace game {

class WorldModels {
public:
    enum class BlockLook { Hedge, Barn, House, Water, Ice, Trees, Rocks, Dune, Terrace, Canyon, Crate };

    static BlockLook LookFor(std::string_view name, bool block, const engine::Color& color);
    // A wall or block `size` (x, height, z) of the given look.
    static std::shared_ptr<engine::Mesh> Block(BlockLook look, const engine::Vector3& size,
                                               const engine::Color& color, std::uint32_t seed);
    // Square patches of tilled soil, one per tile centre with its colour, `side` metres wide, just
    // above the ground.
    static std::shared_ptr<engine::Mesh> SoilPatches(const std::vector<engine::Vector3>& centres,
                                                     const std::vector<engine::Color>& colors, float side);
    // The soil under a crop of `crop`'s colour, on a field whose earth is `earth`.
    static engine::Color SoilFor(const engine::Color& earth, const engine::Color& crop);
    // What grows between the crops on the field named `fieldName` whose earth is `earth`: grass,
    // except on sand, snow and red rock, which stay as they are.
    static engine::Color MeadowFor(std::string_view fieldName, const engine::Color& earth);
    // Low-poly trees and bushes for the ground beyond the walls.
    static std::shared_ptr<engine::Mesh> Tree(int variant);
    static std::shared_ptr<engine::Mesh> Bush(int variant);
    // The gift box of a field's new skin group, 1 m on a side, standing on its base.
    static std::shared_ptr<engine::Mesh> GiftBox(const engine::Color& paper, const engine::Color& ribbon);
};

} // namespace game
