/*
 * Records a driven path as points with their segment lengths and measures distances back along it
 * from the newest end. Points go in oldest first, so both walks run from the last index down to 1,
 * and segment i joins point i - 1 to point i. Adding and trimming must keep the two arrays equally
 * long, with the oldest entry's length at 0.
 */
#include "game/harvester/TruckChain.h"

#include <algorithm>

namespace game {

TruckChain::TruckChain() {
    // A long chain's path holds several hundred points; room for them up front.
    _points.reserve(1024);
    _lengths.reserve(1024);
    _buffer.reserve(1024);
}

void TruckChain::AddNextPoint(const engine::Vector3& point) {
    _lengths.push_back(_points.empty() ? 0.0f : engine::math::Distance(point, _points.back()));
    _points.push_back(point);
}

void TruckChain::Clear() {
    _points.clear();
    _lengths.clear();
}

// The carry is the distance from the current segment's newer end to the last placed point, so the
// next spacing starts there. With points at 0, 10 and 20 and spacings 4 and 8, the first lands at
// 16; the second has 12 to go, uses up 10 and lands at 8.
void TruckChain::GetTruckPositions(const std::vector<float>& trailDistances,
                                   std::vector<engine::Vector3>& resultPoints) {
    _buffer.clear();
    resultPoints.clear();
    int i = static_cast<int>(_points.size()) - 1;
    float carry = 0;
    for (float s : trailDistances) {
        // Once the path has run out no more points are added, so the result can be shorter than
        // the spacings.
        if (i < 1) continue;
        float remaining = carry + s;
        for (;;) {
            const auto k = static_cast<std::size_t>(i);
            const float length = _lengths[k];
            if (remaining - length <= 0) {
                const engine::Vector3& a = _points[k];
                const engine::Vector3 dir =
                    length <= 1e-5f ? engine::Vector3(0) : (_points[k - 1] - a) / length;
                _buffer.push_back(a + dir * remaining);
                carry = remaining;
                break;
            }
            remaining -= length;
            --i;
            if (i < 1) {
                i = 0;
                break;
            }
        }
    }
    resultPoints.insert(resultPoints.end(), _buffer.begin(), _buffer.end());
}

void TruckChain::TrimToLength(float totalLength) {
    for (int i = static_cast<int>(_points.size()) - 1; i >= 1; --i) {
        const auto k = static_cast<std::size_t>(i);
        const float length = _lengths[k];
        totalLength -= length;
        if (totalLength > 0) continue;
        // The cut lies on this segment, (length + total) from its newer end: it becomes the
        // oldest point and everything older goes.
        const float keep = length + totalLength;
        const engine::Vector3& newer = _points[k];
        const engine::Vector3 dir = length <= 1e-5f ? engine::Vector3(0) : (_points[k - 1] - newer) / length;
        // With points at 0, 10 and 20 and a length of 15, the cut leaves 5 on the older segment
        // and the oldest point moves from 0 to 5.
        _points[k - 1] = newer + dir * keep;
        _lengths[k] = keep;
        _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(k - 1));
        _lengths.erase(_lengths.begin(), _lengths.begin() + static_cast<std::ptrdiff_t>(k - 1));
        _lengths[0] = 0;
        return;
    }
    // Path used up before the length: unchanged.
}

} // namespace game
