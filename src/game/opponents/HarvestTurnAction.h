#pragma once
// Action: turns the own harvester away from the dangers MayCollide recorded. Ten rays around the
// circle, starting with the escape direction, find the way out best aligned with it: a free way
// first, then one toward a wall, then one toward a truck.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "game/opponents/AIAction.h"
#include "game/opponents/CollisionData.h"
#include "game/opponents/DotToDir.h"
#include "game/opponents/LayerMask.h"

namespace game {

class HarvestTurnAction : public AIAction {
public:
    static constexpr int ProbeCount = 10;

    HarvestTurnAction();

    SharedCollisionData Collisions;
    engine::bt::Shared<float> ReflectDistanceCheck = 30.0f;
    LayerMask ReflectMask;
    engine::bt::Shared<float> DelayBetweenTurning = 0.5f;

    void BindParams(engine::bt::Params& params) override;
    void Setup(const engine::bt::TaskContext& context) override;
    engine::bt::Status Update() override;

    // The direction of the last turn, for the debug tools and tests.
    const engine::Vector3& LastDirection() const { return _lastDirection; }

private:
    engine::Vector3 _up{0, 1, 0};
    double _lastTurnActionTime = std::numeric_limits<double>::lowest();
    engine::Vector3 _lastDirection{0};
    std::vector<DotToDir> _free, _walls, _trucks;
};

} // namespace game
