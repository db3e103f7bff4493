#pragma once
// The faces of a zone's walls that harvesters meet: an enclosure's inner faces, a block's outer ones.
// Each face is a flat box lying on one side of its wall's collider box.
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "game/field/EWallSide.h"
#include "game/field/EZoneType.h"

namespace engine {
class Collider;
}

namespace game {

class BoundsInfo {
public:
    BoundsInfo() = default;
    // Walls given as their collider boxes; an absent wall leaves its side open.
    BoundsInfo(EZoneType type, const std::optional<engine::Bounds>& topWall,
               const std::optional<engine::Bounds>& rightWall,
               const std::optional<engine::Bounds>& bottomWall,
               const std::optional<engine::Bounds>& leftWall);

    // The face of a wall box that a wall on `side` shows: Top its south face, Bottom its north face,
    // Right its west face, Left its east face.
    static engine::Bounds CalculateBounds(const engine::Collider& col, EWallSide side);
    static engine::Bounds CalculateBounds(const engine::Bounds& wall, EWallSide side);

    std::optional<engine::Bounds> TopBound;
    std::optional<engine::Bounds> RightBound;
    std::optional<engine::Bounds> BottomBound;
    std::optional<engine::Bounds> LeftBound;
    // Encloses every present face; absent when there is none.
    std::optional<engine::Bounds> Borders;
    // The present faces, in the order top, right, bottom, left.
    std::vector<engine::Bounds> AllBounds;
};

} // namespace game
