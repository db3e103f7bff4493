/*
 * Steers toward the sheaf held in the shared SelectedSheaf. Each Update checks the harvester and
 * the selection, works out the course to the sheaf, stores it in TargetCourse and passes it to
 * SteerTo, which may smooth it before the ticker turns the harvester. A subscription made in Setup
 * separately notes when the selected sheaf has been gathered.
 */
#include "game/opponents/ChaseSheaf.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/field/HarvestResource.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/TreeTicker.h"
#include "game/records/Hub.h"

namespace game {

ChaseSheaf::~ChaseSheaf() {
    // The handler captures this task, so the subscription must end before the task does.
    _gathered.Dispose();
}

void ChaseSheaf::BindParams(engine::bt::Params& params) {
    AIAction::BindParams(params);
    params.Bind("SelectedSheaf", SelectedSheaf);
    params.Bind("SteerDampTime", SteerDampTime);
    params.Bind("TargetCourse", TargetCourse);
}

void ChaseSheaf::Setup(const engine::bt::TaskContext& context) {
    AIAction::Setup(context);
    // A repeated Setup replaces the old subscription instead of adding a second one.
    _gathered.Dispose();
    _gathered = Hub::ResourceGathered.Subscribe([this](const auto& v) {
        const engine::Transform* selected = SelectedSheaf.Get().Get();
        if (selected && v.X2 && &v.X2->transform() == selected) m_TargetGathered = true;
    });
}

engine::bt::Status ChaseSheaf::Update() {
    HarvesterMachine* harvester = Harvester();
    if (!harvester || !harvester->IsRunning()) {
        SelectedSheaf.Set(nullptr);
        return engine::bt::Status::Failure;
    }
    engine::Transform* sheaf = SelectedSheaf.Get().Get();
    // Having no target is not a failure: the action stays active without steering until a
    // selection appears.
    if (!sheaf) return engine::bt::Status::Running;
    if (!sheaf->gameObject().activeInHierarchy()) {
        // Gathered (by anyone) or cleared away: waiting on it would leave the bot driving blind.
        SelectedSheaf.Set(nullptr);
        return engine::bt::Status::Running;
    }
    engine::Vector3 to = sheaf->position() - harvester->Position();
    // Only the heading matters, so a height difference must not affect the angle.
    to.y = 0.0f;
    // The sum is not wrapped: direction 350 with the sheaf 20 degrees to the positive side gives
    // 370.
    TargetCourse.Set(harvester->CurrentDirection() +
                     engine::math::SignedAngle(harvester->Forward(), to, engine::math::Up));
    SteerTo(TargetCourse.Get());
    return engine::bt::Status::Running;
}

void ChaseSheaf::SteerTo(float course) {
    HarvesterMachine* harvester = Harvester();
    const float smoothing = SteerDampTime.Get();
    if (smoothing > 0.0f) {
        const float current = harvester->CurrentDirection();
        // Smoothing works on plain numbers, so the target is rewritten as the nearest equivalent
        // angle. From 350 to 10 the delta is 20 and the target 370; smoothing straight to 10 would
        // turn 340 degrees the wrong way.
        const float delta = engine::math::DeltaAngle(current, course);
        course = SmoothDamp(current, current + delta, m_DampSpeed, smoothing, engine::Time::deltaTime);
    }
    Ticker()->TurnTo(course);
}

float ChaseSheaf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                             float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    // Without elapsed time nothing moves, and the division by deltaTime below is never reached
    // with zero.
    if (deltaTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (output > target)) {
        // Output is set to the target first, so the velocity computed next is zero and the
        // following call starts from rest.
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

} // namespace game
