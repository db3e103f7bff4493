/*
 * Turns a zoom value into a distance and height through two curves and places the camera from them
 * in the late update. Hub events switch the field of view, the following and the zoom, while the
 * harvester's gather event can start a smooth zoom that the ordinary update advances. Following
 * and zooming thus join separate loops and can stop independently. Controllers also list
 * themselves in one static list, which InScene searches.
 */
#include "game/presentation/CameraController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/presentation/SkinCamera.h"
#include "game/records/Hub.h"

namespace game {

namespace {
std::vector<CameraController*>& Controllers() {
    static std::vector<CameraController*> controllers;
    return controllers;
}
} // namespace

CameraController::CameraController(engine::GameObject& owner) : engine::Component(owner) {
    Controllers().push_back(this);
}

CameraController::~CameraController() {
    auto& all = Controllers();
    // Without this, InScene would read a destroyed controller.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

CameraController* CameraController::InScene(const engine::Scene& scene) {
    for (CameraController* c : Controllers())
        if (&c->gameObject().scene() == &scene && c->gameObject().activeInHierarchy()) return c;
    return nullptr;
}

void CameraController::Awake() {
    _transform = &transform();
    _camera = GetComponent<engine::Camera>();
    _skinCamera = GetComponent<SkinCamera>();
    UpdateShape();
    Bind(Hub::SkinScreenOpened.Subscribe([this](const engine::Unit&) { SetupAsSkinScreen(); }));
    Bind(Hub::SkinScreenClosed.Subscribe([this](const engine::Unit&) { SetupAsMainMenu(); }));
    Bind(Hub::MainMenuEntered.Subscribe([this](const engine::Unit&) { SetMainMenuFOV(); }));
    Bind(Hub::GameStarted.Subscribe([this](const engine::Unit&) {
        SetGameFOV();
        if (SkinCamera* skin = _skinCamera.Get()) skin->StopInterpolation();
        // Also ends a smooth zoom still running from before the match.
        SetZoomNorm(minZoom);
    }));
    SetMachine(machine.Get());
    // A step of zero changes nothing but still clamps zoomNorm to 0..1 and refreshes the shape.
    UpdateZoom(0);
}

void CameraController::SetMachine(HarvesterMachine* harvester) {
    machine = harvester;
    // Dropped before the null check, so the former harvester no longer zooms the camera even when
    // no new one is given.
    _machineSubscription.Dispose();
    if (harvester)
        _machineSubscription =
            harvester->ResourceGathered.Subscribe([this](HarvestResource*) { OnTruckAdded(); });
}

void CameraController::OnEnable() {
    StartFollowing();
}

void CameraController::OnDisable() {
    StopFollowing();
    StopZoom();
}

void CameraController::OnDestroy() {
    StopFollowing();
    StopZoom();
    _machineSubscription.Dispose();
}

void CameraController::UpdateShape() {
    _distance = distanceCurve.Evaluate(zoomNorm);
    _height = heightCurve.Evaluate(zoomNorm);
}

void CameraController::StopZoom() {
    _zooming = false;
    // Ends only the ordinary update; following runs in the late one and goes on.
    UpdateSystem::StopUpdate(this);
}

void CameraController::SetZoomNorm(float zoom) {
    StopZoom();
    zoomNorm = zoom;
    UpdateShape();
}

void CameraController::ResetZoom() {
    SetZoomNorm(minZoom);
}

void CameraController::UpdateZoom(float diffValue) {
    // diffValue is in hundredths, scaled by zoomSpeed: 10 at speed 0.5 adds 0.05. The limits here
    // are 0 and 1, not minZoom and maxZoom.
    zoomNorm = engine::math::Clamp01(zoomNorm + diffValue / 100.0f * zoomSpeed);
    UpdateShape();
}

void CameraController::SetZoomSmoothly(float zoom) {
    zoom = engine::math::Clamp(zoom, minZoom, maxZoom);
    // OnSystemUpdate moves only while the difference is above 0.01, so a closer target has nothing
    // to animate.
    if (std::fabs(zoom - zoomNorm) <= 0.01f) {
        SetZoomNorm(zoom);
        return;
    }
    // A call during a running zoom retargets it from the value reached so far.
    _zoomDiff = zoom - zoomNorm;
    _curZoomSpeed = zoomSpeed;
    _newZoomNorm = zoom;
    _zooming = true;
    UpdateSystem::StartUpdate(this);
}

void CameraController::OnSystemUpdate(float deltaTime) {
    // From 0.30 to 0.32 at speed 0.5 and 60 frames a second, the zoom goes to 0.308, then 0.317,
    // and the third update sets 0.32 and stops. A smaller target gives a negative difference and
    // is taken at the first update.
    if (_zoomDiff > 0.01f) {
        // Uses the zoom from before this step; the closing SetZoomNorm brings the shape level with
        // the target.
        UpdateShape();
        // A slow frame's step stops at the target: a truck arriving next would zoom on from past it.
        zoomNorm = std::min(zoomNorm + _curZoomSpeed * deltaTime, _newZoomNorm);
        _zoomDiff = _newZoomNorm - zoomNorm;
        return;
    }
    SetZoomNorm(_newZoomNorm);
}

void CameraController::OnTruckAdded() {
    HarvesterMachine* harvester = machine.Get();
    if (!harvester) return;
    // With the limit at 20, a trail of 21 is the first to zoom. The 0.02 is added to the zoom
    // reached so far, so gathers in quick succession do not add up in full.
    if (harvester->TrailLength() > sheafLimitForZoom && zoomNorm < maxZoom) SetZoomSmoothly(zoomNorm + 0.02f);
}

void CameraController::SetGameFOV() {
    if (engine::Camera* camera = _camera.Get()) camera->fieldOfView = _inGameFOV;
}

void CameraController::SetMainMenuFOV() {
    if (engine::Camera* camera = _camera.Get()) camera->fieldOfView = _inMenuFOV;
}

void CameraController::SetupAsSkinScreen() {
    StopFollowing();
}

void CameraController::SetupAsMainMenu() {
    StartFollowing();
    SetMainMenuFOV();
}

void CameraController::StartFollowing() {
    _following = true;
    UpdateSystem::StartLateUpdate(this);
}

void CameraController::StopFollowing() {
    _following = false;
    UpdateSystem::StopLateUpdate(this);
}

void CameraController::Follow() {
    engine::Transform* tracked = trackedObject.Get();
    if (!tracked)
        if (HarvesterMachine* harvester = machine.Get()) tracked = &harvester->transform();
    engine::Transform* own = _transform.Get();
    if (!tracked || !own) return;
    const engine::Vector3 target = tracked->position() + lookOffset;
    // The vector is subtracted, so it points the way the camera looks along the ground: with (0,
    // 0, -1) the camera stands on the +z side. Height goes along the tracked object's own up.
    own->SetPosition(target + tracked->up() * _height - behindDirectionVector * _distance);
    own->LookAt(target);
    // Fired after LookAt, so listeners get the heading of this frame; nothing is fired without an
    // object to follow.
    Hub::CameraFwdChanged.Fire(own->forward());
}

void CameraController::OnSystemLateUpdate(float) {
    Follow();
}

} // namespace game
