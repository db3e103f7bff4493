#pragma once
// Condition: are truck parts (trucks and harvesters, the bot's own trucks included) about to cross
// the bot's path? Records the dangerous ones in the shared CollisionData for HarvestTurnAction and
// drops the sheaf selection, since avoiding a chain comes first.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/opponents/AIConditional.h"
#include "game/opponents/CollisionData.h"

namespace game {

class MayCollide : public AIConditional {
public:
    SharedCollisionData Collisions;
    engine::bt::Shared<engine::Ref<engine::Transform>> SelectedSheaf;
    engine::bt::Shared<float> HarmlessDistance = 1.0f;
    engine::bt::Shared<float> UnconditionalDistance = 1.0f;
    engine::bt::Shared<float> HarmlessAngle = 1.0f;
    engine::bt::Shared<float> ScanDistance = 1.0f;
    engine::bt::Shared<float> ScanSector = 210.0f;
    engine::bt::Shared<engine::Vector3> DetectorOffset = engine::Vector3(0);

    EActiveAILogic NodeType() const override { return EActiveAILogic::CollisionAvoidance; }

    void BindParams(engine::bt::Params& params) override;
    void Start() override;
    bool Check() override;

private:
    engine::Vector3 _up{0, 1, 0};
    float _halfSector = 105.0f;
    bool _fromLeft = false;
    float _courseAngle = 0.0f;
};

} // namespace game
