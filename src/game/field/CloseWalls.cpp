#include "game/field/CloseWalls.h"

namespace game {

void CloseWalls::Clear() {
    LeftWall.reset();
    RightWall.reset();
    ForwardWall.reset();
    BackwardWall.reset();
}

// First match wins: a wall on one side only names that side, two adjacent ones a corner, and
// opposite walls (a corridor) fall to the single-side rows.
EWallSide CloseWalls::ToEWallSide() const {
    const bool l = LeftWall.has_value(), f = ForwardWall.has_value();
    const bool r = RightWall.has_value(), b = BackwardWall.has_value();
    if (l && !f && !b) return EWallSide::Left;
    if (f && !l && !r) return EWallSide::Top;
    if (r && !f && !b) return EWallSide::Right;
    if (b && !r && !l) return EWallSide::Bottom;
    if (l && f) return EWallSide::TopLeft;
    if (l && b) return EWallSide::BtmLeft;
    if (r && f) return EWallSide::TopRight;
    if (r && b) return EWallSide::BtmRight;
    return EWallSide::Unknown;
}

} // namespace game
