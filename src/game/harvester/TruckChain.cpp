#include "game/harvester/TruckChain.h"

#include <algorithm>

namespace game {

TruckChain::TruckChain() {
    _points.reserve(256);
    _buffer.reserve(256);
}

void TruckChain::GetTruckPositions(const std::vector<float>& trailDistances,
                                   std::vector<engine::Vector3>& resultPoints) {
    _buffer.clear();
    resultPoints.clear();
    int i = static_cast<int>(_points.size()) - 1;
    float carry = 0;
    for (float s : trailDistances) {
        if (i < 1) continue;
        float remaining = carry + s;
        for (;;) {
            const engine::Vector3& a = _points[static_cast<std::size_t>(i)];
            const engine::Vector3& b = _points[static_cast<std::size_t>(i - 1)];
            float length = engine::math::Distance(a, b);
            if (remaining - length <= 0) {
                engine::Vector3 dir = length <= 1e-5f ? engine::Vector3(0) : (b - a) / length;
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
    _buffer.clear();
    for (int i = static_cast<int>(_points.size()) - 1; i >= 1; --i) {
        const engine::Vector3& newer = _points[static_cast<std::size_t>(i)];
        const engine::Vector3& older = _points[static_cast<std::size_t>(i - 1)];
        float length = engine::math::Distance(newer, older);
        _buffer.push_back(newer);
        totalLength -= length;
        if (totalLength <= 0) {
            // The cut lies on this segment, (length + total) from its newer end.
            float keep = length + totalLength;
            engine::Vector3 dir = length <= 1e-5f ? engine::Vector3(0) : (older - newer) / length;
            _buffer.push_back(newer + dir * keep);
            std::reverse(_buffer.begin(), _buffer.end());
            _points.swap(_buffer);
            return;
        }
    }
    // Path used up before the length: unchanged.
}

} // namespace game
