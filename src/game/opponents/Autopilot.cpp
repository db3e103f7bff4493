/*
 * Turns the course a behaviour tree asks for into pointer input. Start hooks the courseRequested
 * callback of the harvester's ticker, which only stores the wanted course. OnSystemUpdate then
 * compares that course with the one the harvester is heading for and presses, drags or releases
 * the pointer. Outside normal play it lets go of the pointer, and during a revive offer it waits
 * and then answers.
 */
#include "game/opponents/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/Steerer.h"
#include "game/opponents/TreeTicker.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"

namespace game {

engine::Vector2 Autopilot::DragPoint(float course, const engine::Vector3& cameraForward,
                                     engine::Vector2 centre, float length) {
    const engine::Vector3 flat{cameraForward.x, 0.0f, cameraForward.z};
    // Like GamePlayControl: a camera without a heading looks north.
    const float cameraCourse = engine::math::SqrMagnitude(flat) > 0.0f
                                   ? engine::math::SignedAngle(engine::math::Forward, flat, engine::math::Up)
                                   : 0.0f;
    // The drag angle is relative to the camera. With course 90 and the camera also at 90, heading
    // is 0 and the offset is (0, length), straight up the screen.
    const float heading = (course - cameraCourse) * engine::math::Deg2Rad;
    return centre + engine::Vector2(std::sin(heading), std::cos(heading)) * length;
}

engine::Vector2 Autopilot::ScreenCentre() {
    return {engine::Screen::width * 0.5f, engine::Screen::height * 0.5f};
}

void Autopilot::Awake() {
    Bind(Hub::CameraFwdChanged.Subscribe([this](const engine::Vector3& fwd) { _cameraForward = fwd; }));
}

void Autopilot::Start() {
    HarvesterMachine* harvester = player.Get();
    if (!harvester) {
        engine::Log::Error("Autopilot:: no player harvester to drive");
    } else {
        TreeTicker* ticker = harvester->GetComponent<TreeTicker>();
        if (!ticker) ticker = &harvester->gameObject().AddComponent<TreeTicker>();
        if (tree) ticker->SetTree(*tree);
        if (!ticker->HasTree()) engine::Log::Error("Autopilot:: no tree to drive the player with");
        // The callback can come at a different time from the input step, so it only records the
        // course. Normalizing keeps the stored angle in one range.
        ticker->courseRequested = [this](float course) { _wanted = engine::math::NormalizeAngle(course); };
        _ticker = ticker;
    }
    UpdateSystem::StartUpdate(this);
}

void Autopilot::OnEnable() {
    // Before Start has run this does nothing, because Start registers the updates itself.
    if (IsStarted()) UpdateSystem::StartUpdate(this);
}

void Autopilot::OnDisable() {
    UpdateSystem::StopUpdate(this);
    Release();
}

void Autopilot::OnDestroy() {
    UpdateSystem::StopUpdate(this);
    // The callback captures this object, and the ticker sits on the harvester and can live longer,
    // so the hook must be cleared here.
    if (TreeTicker* ticker = _ticker.Get()) ticker->courseRequested = nullptr;
    Release();
}

void Autopilot::Press() {
    engine::Input::FeedPointer(true, ScreenCentre());
    _pressed = true;
}

void Autopilot::Release() {
    // Callers may release on every update; nothing is fed unless this object pressed before.
    if (!_pressed) return;
    engine::Input::FeedPointer(false, ScreenCentre());
    _pressed = false;
}

void Autopilot::OnSystemUpdate(float) {
    GameFlow* gm = GameFlow::Instance();
    // Without a GameFlow the match counts as running, so the autopilot still steers.
    const GameState state = gm ? gm->CurrentState() : GameState::GamePlay;
    // A new match re-arms the revive answer.
    if (state == GameState::GamePrepare) _reviveTaken = false;
    if (state == GameState::Revive) {
        Release();
        if (_reviveTaken) return;
        _reviveWait += engine::Time::unscaledDeltaTime;
        // While answerRevive returns false the wait is kept, so the answer is tried again on the
        // next update instead of after another full delay.
        if (_reviveWait < _reviveDelay || !answerRevive || !answerRevive()) return;
        _reviveTaken = true;
        _reviveWait = 0;
        return;
    }
    _reviveWait = 0;

    HarvesterMachine* harvester = player.Get();
    if (state != GameState::GamePlay || !harvester || !harvester->IsRunning()) {
        // Dropping the course keeps a request from before the stop from steering the harvester
        // once it runs again.
        _wanted.reset();
        Release();
        return;
    }
    if (!_wanted) {
        Release();
        return;
    }
    const Steerer* steerer = harvester->m_Steerer.Get();
    // The target course already includes a turn that has been asked for but not finished, so the
    // pointer is let go as soon as the steerer accepts the course.
    const float target = steerer ? steerer->TargetCourse() : harvester->CurrentDirection();
    // DeltaAngle takes the short way round: 359 against 1 is 2 degrees, within the default
    // tolerance of 3.
    const bool onCourse = std::fabs(engine::math::DeltaAngle(target, *_wanted)) <= _aimTolerance;
    if (!_pressed) {
        // The first pressed frame only marks where the swipe starts; the drag follows.
        if (!onCourse) Press();
        return;
    }
    if (onCourse) {
        Release();
        return;
    }
    // With the default share, a 1920 by 1080 screen gives 0.4 * 1080 = 432 pixels.
    const float length =
        _dragShare * static_cast<float>(std::min(engine::Screen::width, engine::Screen::height));
    engine::Input::FeedPointer(true, DragPoint(*_wanted, _cameraForward, ScreenCentre(), length));
}

} // namespace game
