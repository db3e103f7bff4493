#pragma once
// The path a harvester's trail anchor has driven (oldest point first), walked backwards to place
// its trucks and trimmed to the chain's length every frame. Each segment's length is measured
// once, when its newer point is added, so the per-frame walks take no square roots.
#include <vector>

#include "engine/math/Math.h"

namespace game {

class TruckChain {
public:
    TruckChain();

    void AddNextPoint(const engine::Vector3& point);
    void Clear();
    const std::vector<engine::Vector3>& Points() const { return _points; }

    // Points at the given spacings, walking back from the newest point; each spacing continues
    // from the point before. Stops early when the path runs out.
    void GetTruckPositions(const std::vector<float>& trailDistances,
                           std::vector<engine::Vector3>& resultPoints);
    // Keeps exactly `totalLength` of path from the newest point; a shorter path stays as it is.
    void TrimToLength(float totalLength);

private:
    std::vector<engine::Vector3> _points;
    // _lengths[i]: from point i - 1 to point i (0 for the oldest point).
    std::vector<float> _lengths;
    std::vector<engine::Vector3> _buffer;
};

} // namespace game
