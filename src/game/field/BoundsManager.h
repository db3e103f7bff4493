#pragma once
// Keeps harvesters inside the field and outside the blocks on it, and tells a harvester which
// walls are near. One per field; the play field forwards its bounds queries here.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/field/CloseWalls.h"
#include "game/field/ZoneInfo.h"

namespace engine {
class Collider;
}

namespace game {

class BoundsManager : public engine::Component {
public:
    explicit BoundsManager(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    std::vector<ZoneInfo> m_BoundZones;
    // Every wall of the field; their union box is the field's physics region.
    std::vector<engine::Ref<engine::Collider>> _allColliders;

    // True when a body of `radius` at `pos` is inside the field and outside every block; otherwise
    // false with the corrected point in `fixedPos` (blocks push first, each from the point the ones
    // before left, then the enclosure clamps). `fixedPos` is +infinity when the test passes.
    bool CheckPointInBounds(const engine::Vector3& pos, float radius, engine::Vector3& fixedPos);
    // Clears `walls` and fills it with the nearest wall point per side within `radius`.
    void GetNearestWalls(CloseWalls& walls, const engine::Vector3& position, float radius);
    // The outer zone's border box; all zeros when it has none.
    engine::Bounds GetOuterWalls();

    // Reads every zone's walls as they are now. Runs by itself at the first query.
    void RecalculateBounds();
    void RecalculatePhysicsBounds();

    bool HasBounds() const { return m_HasBounds; }
    // The union box of _allColliders, for the physics broad phase; absent without colliders.
    const std::optional<engine::Bounds>& PhysicsRegion() const { return _physicsRegion; }

    void Awake() override;

private:
    bool m_HasBounds = false;
    std::optional<ZoneInfo> _outerWalls;
    std::vector<ZoneInfo> _innerWalls;
    engine::Vector3 _fixedPosition{0};
    std::optional<engine::Bounds> _physicsRegion;
};

} // namespace game
