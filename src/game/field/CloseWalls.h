#pragma once
// The walls near a harvester, by world direction: LeftWall lies on its -X side, RightWall on +X,
// ForwardWall on +Z, BackwardWall on -Z. Each is the nearest wall point found, when there is one.
#include <optional>

#include "engine/math/Math.h"
#include "game/field/EWallSide.h"

namespace game {

struct CloseWalls {
    std::optional<engine::Vector3> LeftWall;
    std::optional<engine::Vector3> RightWall;
    std::optional<engine::Vector3> ForwardWall;
    std::optional<engine::Vector3> BackwardWall;

    bool HasAny() const { return LeftWall || RightWall || ForwardWall || BackwardWall; }
    void Clear();
    EWallSide ToEWallSide() const;
};

} // namespace game
