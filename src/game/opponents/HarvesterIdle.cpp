/*
 * Each tick counts a wait down. Once it has run out, the ticker is given a course at a random
 * angle from the current one and the next wait is drawn. The action never succeeds, and it fails
 * only without a harvester.
 */
#include "game/opponents/HarvesterIdle.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/TreeTicker.h"

namespace game {

void HarvesterIdle::BindParams(engine::bt::Params& params) {
    AIAction::BindParams(params);
    params.Bind("MinTurnAngle", MinTurnAngle);
    params.Bind("MaxTurnAngle", MaxTurnAngle);
    params.Bind("MinCourseChangePeriod", MinCourseChangePeriod);
    params.Bind("MaxCourseChangePeriod", MaxCourseChangePeriod);
}

engine::bt::Status HarvesterIdle::Update() {
    HarvesterMachine* harvester = Harvester();
    if (!harvester) return engine::bt::Status::Failure;
    // m_Time starts at zero, so the first tick turns at once.
    m_Time -= engine::Time::deltaTime;
    if (m_Time > 0.0f) return engine::bt::Status::Running;
    const float turn = engine::Random::Range(MinTurnAngle.Get(), MaxTurnAngle.Get());
    Ticker()->TurnTo(harvester->CurrentDirection() + turn);
    m_Time = engine::Random::Range(MinCourseChangePeriod.Get(), MaxCourseChangePeriod.Get());
    return engine::bt::Status::Running;
}

} // namespace game
