#pragma once
// Condition: picks a sheaf for the bot to go for. A near, narrow sector in front wins over a wide
// one: the nearest sheaf in the near sector, else the nearest in the wide sector.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/opponents/AIConditional.h"

namespace game {

class CanSeeSheaf : public AIConditional {
public:
    CanSeeSheaf() { _candidates.reserve(128); }

    engine::bt::Shared<engine::Ref<engine::Transform>> SelectedSheaf;
    engine::bt::Shared<float> TaskPriority = 0.0f;
    engine::bt::Shared<float> HighPriorityFOV = 45.0f;
    engine::bt::Shared<float> LowProprityFOV = 360.0f;
    engine::bt::Shared<float> HighPriorityRange = 1.0f;
    engine::bt::Shared<float> LowPriorityRange = 1.0f;

    EActiveAILogic NodeType() const override { return EActiveAILogic::SheafCollect; }
    float Priority() const override { return TaskPriority.Get(); }

    void BindParams(engine::bt::Params& params) override;
    bool Check() override;

    // Whether `target` lies between the `left` and `right` borders (each half-sector at most 180
    // degrees wide) within `radius` of `position`; borders and the radius itself count as inside.
    static bool InSector(const engine::Vector3& target, const engine::Vector3& left,
                         const engine::Vector3& right, const engine::Vector3& up, float radius,
                         const engine::Vector3& position);

private:
    std::vector<engine::Transform*> _candidates;
};

} // namespace game
