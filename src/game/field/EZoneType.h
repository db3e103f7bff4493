#pragma once

namespace game {

// Container: harvesters stay inside it. Walls: a solid block harvesters stay outside of.
enum class EZoneType : int {
    Unknown = -1,
    Container = 1,
    Walls = 2,
};

} // namespace game
