/*
 * Keeps round bodies on the right side of a zone's walls and reports which walls are near them,
 * working on x and z. CalculateBounds turns the wall colliders into the Bounds that the other
 * tests read, so it must run after the walls are set or moved and before a test.
 * CheckPointInBounds and GetCloseWalls then branch on the zone type. For a block both go through
 * ExpandBlock, which rewrites the m_Min and m_Max members, so even a query changes the zone's
 * state.
 */
#include "game/field/ZoneInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"

namespace game {
namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
const engine::Vector3 kNoPoint{kInf, kInf, kInf};

// A missing wall gives an empty optional, which is how an open side reaches BoundsInfo.
std::optional<engine::Bounds> BoxOf(const engine::Ref<engine::Collider>& wall) {
    if (!wall) return std::nullopt;
    return wall->bounds();
}
} // namespace

void ZoneInfo::CalculateBounds() {
    m_Walls.clear();
    for (const auto* wall : {&m_TopWall, &m_RightWall, &m_BottomWall, &m_LeftWall}) {
        if (!*wall) continue;
        // One collider may serve as several sides, as a barn's single box does for all four, and
        // is then listed once.
        if (std::find(m_Walls.begin(), m_Walls.end(), *wall) == m_Walls.end()) m_Walls.push_back(*wall);
    }
    Center = GetCenterPoint(m_Walls);
    Bounds =
        BoundsInfo(m_ZoneType, BoxOf(m_TopWall), BoxOf(m_RightWall), BoxOf(m_BottomWall), BoxOf(m_LeftWall));
}

bool ZoneInfo::CheckPointInBounds(const engine::Vector3& pos, float radius, engine::Vector3& fixedPos) {
    fixedPos = kNoPoint;
    switch (m_ZoneType) {
    case EZoneType::Walls:
        return CheckPointInBoundsWalls(pos, radius, fixedPos);
    case EZoneType::Container:
        return CheckPointInBoundsContainer(pos, radius, fixedPos);
    default:
        return true;
    }
}

// Faces act as infinite lines: a body is clamped against each present side on its own.
bool ZoneInfo::CheckPointInBoundsContainer(const engine::Vector3& pos, float radius,
                                           engine::Vector3& fixedPos) {
    engine::Vector3 p = pos;
    bool corrected = false;
    // The limit is the bound's centre moved inward by the radius: with the right bound at 80 and
    // radius 2, a body at 79 goes back to 78. Left is tested after right, and bottom after top, on
    // the corrected value, so in a gap narrower than twice the radius left and bottom win.
    if (Bounds.RightBound && p.x > Bounds.RightBound->center.x - radius) {
        p.x = Bounds.RightBound->center.x - radius;
        corrected = true;
    }
    if (Bounds.LeftBound && p.x < Bounds.LeftBound->center.x + radius) {
        p.x = Bounds.LeftBound->center.x + radius;
        corrected = true;
    }
    if (Bounds.TopBound && p.z > Bounds.TopBound->center.z - radius) {
        p.z = Bounds.TopBound->center.z - radius;
        corrected = true;
    }
    if (Bounds.BottomBound && p.z < Bounds.BottomBound->center.z + radius) {
        p.z = Bounds.BottomBound->center.z + radius;
        corrected = true;
    }
    if (!corrected) return true;
    fixedPos = p;
    return false;
}

void ZoneInfo::ExpandBlock(float radius) {
    // Sides at 10 and 20 with radius 2 become 8 and 22. An open side becomes infinite, so it never
    // limits a range test and is never the nearer way out.
    m_MinX = Bounds.LeftBound ? Bounds.LeftBound->center.x - radius : -kInf;
    m_MaxX = Bounds.RightBound ? Bounds.RightBound->center.x + radius : kInf;
    m_MinZ = Bounds.BottomBound ? Bounds.BottomBound->center.z - radius : -kInf;
    m_MaxZ = Bounds.TopBound ? Bounds.TopBound->center.z + radius : kInf;
}

// A body over the block's X span leaves through the nearer of top and bottom, one over its Z span
// through the nearer of right and left; a body over a corner region only passes. An open side is
// never a way out: a body is not sent to infinity.
bool ZoneInfo::CheckPointInBoundsWalls(const engine::Vector3& pos, float radius, engine::Vector3& fixedPos) {
    ExpandBlock(radius);
    engine::Vector3 p = pos;
    bool corrected = false;
    // Adding the radius back gives the block's own X span, while Z is tested against the grown
    // one. The Z ends are inclusive, so a body resting exactly on the grown edge still returns
    // false, with its own position as the corrected point.
    if (m_MinX + radius < p.x && p.x < m_MaxX - radius && m_MinZ <= p.z && p.z <= m_MaxZ) {
        // With grown sides at -7 and 7, a body at 4 is 3 from the top and 11 from the bottom, so
        // it goes to 7; a tie goes to the bottom. If both sides are open the choice is infinite
        // and the check below drops it.
        float z = m_MaxZ - p.z < p.z - m_MinZ ? m_MaxZ : m_MinZ;
        if (std::isfinite(z)) {
            p.z = z;
            corrected = true;
        }
    }
    // This reads the already corrected p. A body just moved to a Z edge no longer lies within the
    // block's own Z span, so it isn't moved on X as well.
    if (m_MinZ + radius < p.z && p.z < m_MaxZ - radius && m_MinX <= p.x && p.x <= m_MaxX) {
        float x = m_MaxX - p.x < p.x - m_MinX ? m_MaxX : m_MinX;
        if (std::isfinite(x)) {
            p.x = x;
            corrected = true;
        }
    }
    if (!corrected) return true;
    fixedPos = p;
    return false;
}

void ZoneInfo::GetCloseWalls(CloseWalls& walls, const engine::Vector3& position, float radius) {
    switch (m_ZoneType) {
    case EZoneType::Walls:
        GetCloseWallsInWalls(walls, position, radius);
        break;
    case EZoneType::Container:
        GetCloseWallsInContainer(walls, position, radius);
        break;
    default:
        break;
    }
}

void ZoneInfo::GetCloseWallsInContainer(CloseWalls& walls, const engine::Vector3& position, float radius) {
    const engine::Vector3& p = position;
    // Inclusive, unlike the strict test in CheckPointInBoundsContainer: a body clamped to exactly
    // the limit passes there and still has its wall reported here.
    if (Bounds.RightBound && p.x >= Bounds.RightBound->center.x - radius)
        SelectWall(walls.RightWall, {Bounds.RightBound->center.x, p.y, p.z}, p);
    if (Bounds.LeftBound && p.x <= Bounds.LeftBound->center.x + radius)
        SelectWall(walls.LeftWall, {Bounds.LeftBound->center.x, p.y, p.z}, p);
    if (Bounds.TopBound && p.z >= Bounds.TopBound->center.z - radius)
        SelectWall(walls.ForwardWall, {p.x, p.y, Bounds.TopBound->center.z}, p);
    if (Bounds.BottomBound && p.z <= Bounds.BottomBound->center.z + radius)
        SelectWall(walls.BackwardWall, {p.x, p.y, Bounds.BottomBound->center.z}, p);
}

// A block's top side lies behind a body north of it (a BackwardWall), its right side to the left
// of a body east of it (a LeftWall), and so on.
void ZoneInfo::GetCloseWallsInWalls(CloseWalls& walls, const engine::Vector3& position, float radius) {
    ExpandBlock(radius);
    const engine::Vector3& p = position;
    // Both strips are tested on the unchanged position, so a body over both spans can report one
    // wall on Z and one on X. The reported points lie on the block's own sides, not on the grown
    // ones.
    if (m_MinX + radius < p.x && p.x < m_MaxX - radius && m_MinZ <= p.z && p.z <= m_MaxZ) {
        if (m_MaxZ - p.z < p.z - m_MinZ) {
            if (Bounds.TopBound) SelectWall(walls.BackwardWall, {p.x, p.y, Bounds.TopBound->center.z}, p);
        } else if (Bounds.BottomBound) {
            SelectWall(walls.ForwardWall, {p.x, p.y, Bounds.BottomBound->center.z}, p);
        }
    }
    if (m_MinZ + radius < p.z && p.z < m_MaxZ - radius && m_MinX <= p.x && p.x <= m_MaxX) {
        if (m_MaxX - p.x < p.x - m_MinX) {
            if (Bounds.RightBound) SelectWall(walls.LeftWall, {Bounds.RightBound->center.x, p.y, p.z}, p);
        } else if (Bounds.LeftBound) {
            SelectWall(walls.RightWall, {Bounds.LeftBound->center.x, p.y, p.z}, p);
        }
    }
}

void ZoneInfo::SelectWall(std::optional<engine::Vector3>& old, const engine::Vector3& newPoint,
                          const engine::Vector3& position) {
    if (old && !(engine::math::Distance(newPoint, position) < engine::math::Distance(*old, position))) return;
    old = newPoint;
}

engine::Vector3 ZoneInfo::GetCenterPoint(const std::vector<engine::Ref<engine::Collider>>& walls) {
    float minX = kInf, maxX = -kInf, minZ = kInf, maxZ = -kInf;
    // Without a wall the extremes stay infinite and their sum would be NaN, so the flag selects
    // the origin instead.
    bool any = false;
    for (const auto& wall : walls) {
        if (!wall) continue;
        engine::Vector3 c = wall->bounds().center;
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z);
        maxZ = std::max(maxZ, c.z);
        any = true;
    }
    if (!any) return engine::Vector3(0);
    // Only the extremes count: wall centres at x 0, 10 and 100 give 50, not their mean.
    return {(minX + maxX) * 0.5f, 0.0f, (minZ + maxZ) * 0.5f};
}

} // namespace game
