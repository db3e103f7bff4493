#pragma once
// The path a harvester's trail anchor has driven (oldest point first), walked backwards to place
// its trucks and trimmed to the chain's length every frame.
#include <vector>

#include "engine/math/Math.h"

namespace game {

class TruckChain {
public:
    TruckChain();

    void AddNextPoint(const engine::Vector3& point) { _points.push_back(point); }
    void Clear() { _points.clear(); }
    const std::vector<engine::Vector3>& Points() const { return _points; }

    // Points at the given spacings, walking back from the newest point; each spacing continues
    // from the point before. Stops early when the path runs out.
    void GetTruckPositions(const std::vector<float>& trailDistances,
                           std::vector<engine::Vector3>& resultPoints);
    // Keeps exactly `totalLength` of path from the newest point; a shorter path stays as it is.
    void TrimToLength(float totalLength);

private:
    std::vector<engine::Vector3> _points;
    std::vector<engine::Vector3> _buffer;
};

} // namespace game
