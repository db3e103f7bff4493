#pragma once
// Action: drives the own harvester toward the selected sheaf, optionally with smoothed steering.
// A selection that has left the field is dropped, so CanSeeSheaf can pick the next one.
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "game/opponents/AIAction.h"

namespace game {

class ChaseSheaf : public AIAction {
public:
    ChaseSheaf() = default;
    ~ChaseSheaf() override;
    ChaseSheaf(const ChaseSheaf&) = delete;
    ChaseSheaf& operator=(const ChaseSheaf&) = delete;

    engine::bt::Shared<engine::Ref<engine::Transform>> SelectedSheaf;
    engine::bt::Shared<float> SteerDampTime = 0.0f;
    engine::bt::Shared<float> TargetCourse = 0.0f;

    void BindParams(engine::bt::Params& params) override;
    void Setup(const engine::bt::TaskContext& context) override;
    engine::bt::Status Update() override;

    // Set once a truck was earned from the selected sheaf; never cleared.
    bool m_TargetGathered = false;
    float m_DampSpeed = 0;

    // Critically damped smoothing of `current` toward `target` (no speed limit); `velocity` carries
    // the rate of change from one call to the next.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

private:
    void SteerTo(float course);
    engine::Disposable _gathered;
};

} // namespace game
