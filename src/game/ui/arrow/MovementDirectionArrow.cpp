/*
 * Holds an arrow over the harvester and turns it towards the course being steered. Course events
 * only store a direction in _moveDir; LateUpdate limits it to an angle around the harvester's
 * forward, swings the arrow towards it and places the arrow. A direction of zero length means
 * there is no course and hides the arrow.
 */
#include "game/ui/arrow/MovementDirectionArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/Steerer.h"
#include "game/records/Hub.h"

namespace game {

void MovementDirectionArrow::Awake() {
    // A steerer assigned beforehand wins; otherwise the harvester's own is used.
    if (!_steerer)
        if (HarvesterMachine* h = _harvester.Get()) _steerer = h->m_Steerer.Get();
    if (Steerer* steerer = _steerer.Get())
        _courseSubscription = steerer->TargetCourseChanged.Subscribe(
            [this](const NonAllocTuple<HarvesterMachine*, float>& change) {
                OnTargetCourseChanged(change.X2);
            });
    // Until the first course event the arrow points straight ahead.
    Bind(Hub::GameStarted.Subscribe([this](const engine::Unit&) {
        if (HarvesterMachine* h = _harvester.Get()) _moveDir = h->Forward();
    }));
    SetShown(false);
}

void MovementDirectionArrow::OnDestroy() {
    _courseSubscription.Dispose();
}

void MovementDirectionArrow::OnTargetCourseChanged(float course) {
    engine::Vector3 direction = engine::math::AngleAxis(course, engine::math::Up) * engine::math::Forward;
    const float length = glm::length(direction);
    _moveDir = length > 1e-5f ? direction / length : engine::Vector3(0);
}

void MovementDirectionArrow::SetShown(bool shown) {
    if (shown == _shown) return;
    _shown = shown;
    if (engine::GameObject* renderer = _renderer.Get()) renderer->SetActive(shown);
}

void MovementDirectionArrow::LateUpdate() {
    const float deltaTime = engine::Time::deltaTime;
    HarvesterMachine* h = _harvester.Get();
    engine::Transform* arrow = _arrow.Get();
    // A wreck or a parked harvester steers nowhere.
    if (!h || !arrow || !h->IsRunning() || glm::dot(_moveDir, _moveDir) <= 0.01f) {
        SetShown(false);
        return;
    }
    SetShown(true);
    const engine::Vector3 forward = h->Forward();
    const float angle = engine::math::SignedAngle(forward, _moveDir, engine::math::Up);
    // The limited direction is written back, so later frames continue from it: with a limit of 60,
    // a course at 90 becomes 60 and stays within the limit as the harvester turns, until the next
    // event.
    if (angle <= -_clampAngle)
        _moveDir = engine::math::AngleAxis(-_clampAngle, engine::math::Up) * forward;
    else if (angle >= _clampAngle)
        _moveDir = engine::math::AngleAxis(_clampAngle, engine::math::Up) * forward;

    const engine::Vector3 pointing =
        engine::math::MoveTowards(arrow->forward(), _moveDir, _moveSpeed * deltaTime);
    engine::Vector3 position = h->Position();
    position.y += m_Height;
    // MoveTowards blends the vectors in a straight line, so between opposite directions the result
    // can shrink to nearly nothing. It then gives no heading, and the arrow keeps its rotation and
    // only moves.
    if (glm::dot(pointing, pointing) > 1e-8f)
        arrow->SetPositionAndRotation(position, engine::math::LookRotation(pointing));
    else
        arrow->SetPosition(position);
}

} // namespace game
