/*
 * Caches an arctangent that is recalculated only after one of its inputs changes.
 */
#include "game/harvester/ScanData.h"

#include <cmath>

#include "engine/math/Math.h"

namespace game {

void ScanData::Refresh() {
    // The seen values start as NaN, which equals nothing, so the first call always computes.
    if (BodyRadius == _seenBodyRadius && MaxScanDistance == _seenMaxScanDistance) return;
    _seenBodyRadius = BodyRadius;
    _seenMaxScanDistance = MaxScanDistance;
    _minScanAngle = std::atan(BodyRadius / MaxScanDistance) * engine::math::Rad2Deg;
}

} // namespace game
