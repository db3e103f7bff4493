#pragma once
// The radii a harvester scans its surroundings with. MinScanAngle = atan(BodyRadius /
// MaxScanDistance) in degrees, recomputed by Refresh whenever either value has changed.
#include <limits>

#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

struct ScanData {
    float BodyRadius = 1;      // kept inside the field with this radius
    float WallsScanRadius = 1; // nearby-walls query
    float MaxScanDistance = 5; // wall look-ahead
    // Authoring aids; nothing reads them.
    engine::Ref<engine::Transform> Root;
    engine::Ref<engine::Transform> Left;
    engine::Ref<engine::Transform> ForwardPoint;
    engine::Ref<engine::Transform> Right;
    engine::Ref<engine::Transform> Back;

    float MinScanAngle() const { return _minScanAngle; }
    void Refresh();

private:
    float _minScanAngle = 0;
    float _seenBodyRadius = std::numeric_limits<float>::quiet_NaN();
    float _seenMaxScanDistance = std::numeric_limits<float>::quiet_NaN();
};

} // namespace game
