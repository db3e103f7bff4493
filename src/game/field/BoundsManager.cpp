/*
 * Sorts the authored zones into one enclosure and a list of blocks, and answers position queries
 * against them. The sorting waits for the first query, and the queries then work on copies of the
 * zones, so a later change to a wall or zone counts only after RecalculateBounds runs again.
 */
#include "game/field/BoundsManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace game {

void BoundsManager::Awake() {
    // Makes the next query read the zones afresh; only the physics box is worked out here.
    m_HasBounds = false;
    RecalculatePhysicsBounds();
}

// The engine has no broad-phase region to rebuild yet; the box is kept for when it has.
void BoundsManager::RecalculatePhysicsBounds() {
    _physicsRegion.reset();
    for (const auto& col : _allColliders) {
        if (!col) continue;
        engine::Bounds b = col->bounds();
        if (!_physicsRegion) {
            _physicsRegion = b;
            continue;
        }
        _physicsRegion->Encapsulate(b.min());
        _physicsRegion->Encapsulate(b.max());
    }
}

void BoundsManager::RecalculateBounds() {
    m_HasBounds = true;
    _outerWalls.reset();
    _innerWalls.clear();
    // Must come before the sorting, which copies the zones along with their calculated faces.
    for (auto& zone : m_BoundZones) zone.CalculateBounds();
    for (const auto& zone : m_BoundZones) {
        if (!zone.IsOuterWalls())
            _innerWalls.push_back(zone);
        else if (!_outerWalls)
            _outerWalls = zone;
        else
            engine::Log::Warningf("BoundsManager:: zone \"{}\" is a second outer zone and bounds nothing",
                                  zone.ZoneName());
    }
    // Only logged: queries then go by the blocks alone.
    if (!_outerWalls)
        engine::Log::Error("BoundsManager:: no zone is marked as the outer walls; the field has no border");
}

bool BoundsManager::CheckPointInBounds(const engine::Vector3& pos, float radius, engine::Vector3& fixedPos) {
    if (!m_HasBounds) RecalculateBounds();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // `fixedPos` is overwritten before `pos` is read, so the two must not be the same variable.
    fixedPos = {inf, inf, inf};
    engine::Vector3 p = pos;
    bool failed = false;
    for (auto& zone : _innerWalls) {
        if (zone.CheckPointInBounds(p, radius, _fixedPosition)) continue;
        failed = true;
        // The next zone tests the corrected point, so corrections add up instead of replacing each
        // other.
        p = _fixedPosition;
    }
    if (_outerWalls && !_outerWalls->CheckPointInBounds(p, radius, _fixedPosition)) {
        failed = true;
        p = _fixedPosition;
    }
    if (!failed) return true;
    fixedPos = p;
    return false;
}

void BoundsManager::GetNearestWalls(CloseWalls& walls, const engine::Vector3& position, float radius) {
    if (!m_HasBounds) RecalculateBounds();
    walls.Clear();
    if (_outerWalls) _outerWalls->GetCloseWalls(walls, position, radius);
    for (auto& zone : _innerWalls) zone.GetCloseWalls(walls, position, radius);
}

engine::Bounds BoundsManager::GetOuterWalls() {
    if (!m_HasBounds) RecalculateBounds();
    // The border box is missing when the outer zone has no wall faces.
    if (_outerWalls && _outerWalls->Bounds.Borders) return *_outerWalls->Bounds.Borders;
    return engine::Bounds();
}

} // namespace game
