#pragma once
// What the game scene needs to be seen: the game camera with its controller and skin-screen zoom,
// the sun (shadows at quality 1) and the softer menu light, the visibility system, the skin object
// templates and the dressing of harvesters, trucks and fields, and the harvesters' skin and
// visibility services. Call once, after GameScene::Build.
#include "engine/core/Scene.h"

namespace engine {
class Camera;
class Light;
struct RenderSettings;
} // namespace engine

namespace game {

class CameraController;
class VisibilitySystem;
class VisualDressing;
struct GameScene;

struct VisualScene {
    engine::Camera* camera = nullptr;
    CameraController* cameraController = nullptr;
    engine::Light* sun = nullptr;
    engine::Light* menuLight = nullptr;
    VisibilitySystem* visibility = nullptr;
    VisualDressing* dressing = nullptr;

    static VisualScene Add(engine::Scene& scene, GameScene& built);
    // Sky, ambient light and fog of the game's look.
    static void ApplyLook(engine::RenderSettings& settings);
};

// VisualScene::Add, for callers that need nothing back.
void AddVisuals(engine::Scene& scene, GameScene& built);

} // namespace game
