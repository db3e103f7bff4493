#pragma once

namespace game {

// Where the nearby walls are, seen from above with +Z as top and +X as right.
enum class EWallSide : int {
    Unknown = -1,
    Top = 1,
    Right = 2,
    Bottom = 3,
    Left = 4,
    TopLeft = 5,
    TopRight = 6,
    BtmLeft = 7,
    BtmRight = 8,
};

} // namespace game
