#pragma once
// Action: wander. Every so often turns the own harvester by a random angle.
//
// The countdown loses one frame delta per tick, not the time between ticks, so at ten ticks a
// second and 60 frames a second a drawn wait lasts about six times as long.
#include <limits>

#include "game/opponents/AIAction.h"

namespace game {

class HarvesterIdle : public AIAction {
public:
    engine::bt::Shared<float> MinTurnAngle = -90.0f;
    engine::bt::Shared<float> MaxTurnAngle = 90.0f;
    engine::bt::Shared<float> MinCourseChangePeriod = 1.0f;
    engine::bt::Shared<float> MaxCourseChangePeriod = 1.0f;

    EActiveAILogic NodeType() const override { return EActiveAILogic::Idling; }
    // Chosen last.
    float Priority() const override { return std::numeric_limits<float>::lowest(); }

    void BindParams(engine::bt::Params& params) override;
    engine::bt::Status Update() override;

    float m_Time = 0;
};

} // namespace game
