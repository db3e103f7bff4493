#pragma once
// One zone of a field: up to four wall colliders that form an enclosure (Container: keep bodies
// inside) or a solid block (Walls: keep bodies outside). All tests work in the ground plane; y is
// carried through unchanged.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/field/BoundsInfo.h"
#include "game/field/CloseWalls.h"
#include "game/field/EZoneType.h"

namespace engine {
class Collider;
}

namespace game {

class ZoneInfo {
public:
    // Authored
    std::string m_ZoneName;
    bool m_OuterWalls = false;
    EZoneType m_ZoneType = EZoneType::Unknown;
    engine::Ref<engine::Collider> m_TopWall;
    engine::Ref<engine::Collider> m_RightWall;
    engine::Ref<engine::Collider> m_BottomWall;
    engine::Ref<engine::Collider> m_LeftWall;

    // Computed by CalculateBounds
    engine::Vector3 Center{0};
    BoundsInfo Bounds;
    std::vector<engine::Ref<engine::Collider>> m_Walls;
    // The block's sides pushed out by the body radius, as of the last block test or walls query.
    float m_MinX = 0, m_MaxX = 0, m_MinZ = 0, m_MaxZ = 0;

    const std::string& ZoneName() const { return m_ZoneName; }
    bool IsOuterWalls() const { return m_OuterWalls; }

    // Reads the wall colliders' boxes as they are now.
    void CalculateBounds();

    // True when a body of `radius` at `pos` is where this zone wants it; otherwise false with the
    // corrected point in `fixedPos`. `fixedPos` is +infinity whenever the test passes.
    bool CheckPointInBounds(const engine::Vector3& pos, float radius, engine::Vector3& fixedPos);
    bool CheckPointInBoundsContainer(const engine::Vector3& pos, float radius, engine::Vector3& fixedPos);
    bool CheckPointInBoundsWalls(const engine::Vector3& pos, float radius, engine::Vector3& fixedPos);

    // Adds this zone's walls within `radius` of `position`, keeping the nearer point per side.
    void GetCloseWalls(CloseWalls& walls, const engine::Vector3& position, float radius);
    void GetCloseWallsInContainer(CloseWalls& walls, const engine::Vector3& position, float radius);
    void GetCloseWallsInWalls(CloseWalls& walls, const engine::Vector3& position, float radius);

    // `newPoint` replaces `old` unless `old` exists and is at least as near to `position`.
    static void SelectWall(std::optional<engine::Vector3>& old, const engine::Vector3& newPoint,
                           const engine::Vector3& position);
    // Midway between the outermost wall centres on X and Z, at y 0.
    static engine::Vector3 GetCenterPoint(const std::vector<engine::Ref<engine::Collider>>& walls);

private:
    void ExpandBlock(float radius);
};

} // namespace game
