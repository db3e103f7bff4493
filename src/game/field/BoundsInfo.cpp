/*
 * Reduces up to four wall boxes to the flat faces that bound a zone, then gathers them in a list
 * and encloses them in one border box. The constructor does all the work, and the zone's type
 * decides which face of each wall counts.
 */
#include "game/field/BoundsInfo.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace game {

// Any other type leaves every face, the list and the border box empty.
BoundsInfo::BoundsInfo(EZoneType type, const std::optional<engine::Bounds>& topWall,
                       const std::optional<engine::Bounds>& rightWall,
                       const std::optional<engine::Bounds>& bottomWall,
                       const std::optional<engine::Bounds>& leftWall) {
    if (type != EZoneType::Container && type != EZoneType::Walls) return;
    // An enclosure is met from inside, a block from outside: each wall shows the opposite face.
    const bool inside = type == EZoneType::Container;
    // A top wall centred at z = 10 with a half depth of 1 gives the face at z = 9 for an enclosure
    // and at z = 11 for a block.
    if (topWall) TopBound = CalculateBounds(*topWall, inside ? EWallSide::Top : EWallSide::Bottom);
    if (rightWall) RightBound = CalculateBounds(*rightWall, inside ? EWallSide::Right : EWallSide::Left);
    if (bottomWall) BottomBound = CalculateBounds(*bottomWall, inside ? EWallSide::Bottom : EWallSide::Top);
    if (leftWall) LeftBound = CalculateBounds(*leftWall, inside ? EWallSide::Left : EWallSide::Right);

    for (const auto* face : {&TopBound, &RightBound, &BottomBound, &LeftBound})
        if (*face) AllBounds.push_back(**face);
    if (AllBounds.empty()) return;
    // Needs at least one face to start from, hence the return above.
    engine::Vector3 mn = AllBounds.front().min(), mx = AllBounds.front().max();
    for (const auto& b : AllBounds) {
        mn = glm::min(mn, b.min());
        mx = glm::max(mx, b.max());
    }
    engine::Bounds borders;
    borders.SetMinMax(mn, mx);
    Borders = borders;
}

engine::Bounds BoundsInfo::CalculateBounds(const engine::Collider& col, EWallSide side) {
    return CalculateBounds(col.bounds(), side);
}

// The face keeps the wall's extents on two axes and has zero extent on the third, where its centre
// moves by the wall's half size.
engine::Bounds BoundsInfo::CalculateBounds(const engine::Bounds& wall, EWallSide side) {
    const engine::Vector3 c = wall.center, e = wall.extents;
    engine::Bounds face;
    switch (side) {
    case EWallSide::Top:
        face.center = {c.x, c.y, c.z - e.z};
        face.extents = {e.x, e.y, 0.0f};
        return face;
    case EWallSide::Bottom:
        face.center = {c.x, c.y, c.z + e.z};
        face.extents = {e.x, e.y, 0.0f};
        return face;
    case EWallSide::Right:
        face.center = {c.x - e.x, c.y, c.z};
        face.extents = {0.0f, e.y, e.z};
        return face;
    case EWallSide::Left:
        face.center = {c.x + e.x, c.y, c.z};
        face.extents = {0.0f, e.y, e.z};
        return face;
    default:
        // Corner sides and Unknown name no single face, so the error is logged and the whole wall
        // box comes back.
        engine::Log::Errorf("BoundsInfo:: a wall face needs Top, Right, Bottom or Left, got {}",
                            static_cast<int>(side));
        return wall;
    }
}

} // namespace game
