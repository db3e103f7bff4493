#pragma once
// The game camera: follows the player's harvester from a fixed direction at a distance and height
// given by the zoom, zooms out as the player's truck chain grows past a limit, switches the field
// of view between the match and the menus, and publishes its heading every frame (the player's
// controls are relative to it).
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/AnimationCurve.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class Camera;
class Scene;
class Transform;
} // namespace engine

namespace game {

class HarvesterMachine;
class SkinCamera;

class CameraController : public engine::Component, public IUpdatable, public ILateUpdatable {
public:
    explicit CameraController(engine::GameObject& owner);
    ~CameraController() override;
    // The game camera of `scene` on an active object, as a search of the scene would find it, without
    // the search: every controller there is lists itself (a scene has one).
    static CameraController* InScene(const engine::Scene& scene);

    // Authored
    engine::Ref<HarvesterMachine> machine;
    engine::Ref<engine::Transform> trackedObject;
    int sheafLimitForZoom = 20;
    float zoomSpeed = 0.5f;
    float minZoom = 0.3f;
    float maxZoom = 0.8f;
    // The match's view at 540x960 (36 degrees tall), looking down at 45 degrees from 76 m behind
    // and 76 m above at the start (zoom 0.3): the ground shown from the bottom edge to the top is
    // about 110 m, 2.75 s of driving at 40 m/s, so a person sees a wall or a chain coming in time;
    // the view is about 37 m wide at the harvester, so a 3 m harvester is a twelfth of the width.
    // Zooming out to 0.8 as the chain grows lifts the camera a third further. (The older 36 m and
    // 70 m showed 29 m by 51 m: crossed in 1.3 s.) `./bench` prints the feel.* figures.
    AnimationCurve distanceCurve = AnimationCurve({{0, 64}, {0.3f, 76}, {1, 112}});
    AnimationCurve heightCurve = AnimationCurve({{0, 64}, {0.3f, 76}, {1, 112}});
    engine::Vector3 behindDirectionVector{0, 0, -1};
    // The point followed, from the tracked object, in world space: put ahead of it (along the
    // camera's heading) it shows more of the field ahead than behind.
    engine::Vector3 lookOffset{0, 0, 0};
    float _inGameFOV = 36;
    float _inMenuFOV = 60;

    float ZoomNorm() const { return zoomNorm; }
    // Ends a smooth zoom.
    void SetZoomNorm(float zoom);
    void ResetZoom();
    // Only toward larger zooms in the game; nearby targets are taken at once.
    void SetZoomSmoothly(float zoom);
    void UpdateZoom(float diffValue);
    void SetGameFOV();
    void SetMainMenuFOV();
    void SetupAsSkinScreen();
    void SetupAsMainMenu();
    // The harvester whose trucks zoom the camera out (and that it follows, unless trackedObject is set).
    void SetMachine(HarvesterMachine* harvester);

    float Distance() const { return _distance; }
    float Height() const { return _height; }
    bool IsFollowing() const { return _following; }
    bool IsZooming() const { return _zooming; }
    // Places the camera behind the tracked object now (the late update does it every frame).
    void Follow();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;
    void OnSystemLateUpdate(float deltaTime) override;

private:
    void UpdateShape();
    void StartFollowing();
    void StopFollowing();
    void StopZoom();
    void OnTruckAdded();

    float zoomNorm = 0.3f;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<SkinCamera> _skinCamera;
    float _distance = 1;
    float _height = 1;
    float _zoomDiff = 0;
    float _curZoomSpeed = 0;
    float _newZoomNorm = 0;
    bool _following = false;
    bool _zooming = false;
    engine::Disposable _machineSubscription;
};

} // namespace game
