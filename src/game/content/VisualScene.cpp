/*
 * Gives an already built game scene its camera, lights and visibility system, and fills in the
 * harvesters' static service hooks. The hooks go in first, and the player is then joined to
 * visibility by hand. The camera follows, because the visibility system needs its address before
 * it is switched on. The game manager, if there is one, receives both light objects. The returned
 * struct holds plain pointers to components that live on the scene's objects, so it owns nothing.
 * The sky and fog settings are applied separately, by a call that touches only the settings passed
 * to it.
 */
#include "game/content/VisualScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasModel.h"
#include "game/content/GameScene.h"
#include "game/content/ModelKit.h"
#include "game/content/SkinModels.h"
#include "game/content/VisualDressing.h"
#include "game/field/TemplateRegistry.h"
#include "game/flow/GameManager.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/ShaderConst.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/HarvesterVisibility.h"
#include "game/presentation/SkinCamera.h"
#include "game/presentation/VisibilitySystem.h"
#include "game/records/SkinData.h"
#include "game/skins/SkinObject.h"

namespace game {

void VisualScene::ApplyLook(engine::RenderSettings& s) {
    s.skyTop = ModelKit::Hex("#4FA3F0");
    s.skyHorizon = ModelKit::Hex("#CDEBFF");
    s.ambientSky = ModelKit::Hex("#A9C4E8");
    s.ambientGround = ModelKit::Hex("#7A6E55");
    s.ambientIntensity = 0.78f;
    s.fog = true;
    // The same colour as the horizon, so distant ground fades into the sky. Fog ends at 320, short
    // of the camera's far plane at 420, so things are fully faded before they are clipped.
    s.fogColor = ModelKit::Hex("#CDEBFF");
    s.fogStart = 110;
    s.fogEnd = 320;
}

VisualScene VisualScene::Add(engine::Scene& scene, GameScene& built) {
    VisualScene v;
    SkinModels::RegisterAll();

    // A skin object wears the skin's colour from the moment it is taken.
    HarvesterMachine::services.takeSkinObject = [](const SkinData& skin) -> engine::Component* {
        // The lookup runs each time a skin is taken. A skin with an unknown template falls back to
        // the classic model; the caller gets null if that is missing too or the pool yields
        // nothing.
        const engine::Prefab* model = TemplateRegistry::Find(skin.ModelTemplate);
        if (!model) model = TemplateRegistry::Find(SkinModels::kClassic);
        if (!model) return nullptr;
        SkinObject* object = PoolingExt::Pool<SkinObject>(*model);
        if (!object) return nullptr;
        engine::MaterialPropertyBlock block;
        block.SetColor(ShaderConst::Color(), skin.Color);
        block.SetFloat(ShaderConst::Alpha(), 1);
        object->SetAlpha(block, 1);
        return object;
    };
    HarvesterVisibility::Install(HarvesterMachine::services);
    // The player's harvester was enabled before the hooks existed: it joins now, as the bots do when enabled.
    if (built.player && built.player->isActiveAndEnabled())
        HarvesterVisibility::Join(*built.player, HarvesterMachine::VisibilityRadius);

    auto& cameraObject = scene.CreateGameObject("GameCamera");
    // Kept inactive until every field below is set, so the controller is not enabled without its
    // machine or pose.
    cameraObject.SetActive(false);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 36;
    camera.nearClipPlane = 1;
    camera.farClipPlane = 420;
    camera.clearFlags = engine::ClearFlags::Sky;
    // Models shown inside the canvases live on the UI layer and are drawn by the canvases only.
    camera.cullingMask = ~engine::Layers::Mask(engine::CanvasModel::UILayer());
    cameraObject.AddComponent<SkinCamera>();
    auto& controller = cameraObject.AddComponent<CameraController>();
    controller.machine = built.player;
    // Looking north from behind and above, the harvester in the lower part of the view; the
    // chain's growth lifts the camera away (the curves are the controller's own).
    controller.behindDirectionVector = {0, 0, 1};
    controller.lookOffset = {0, 0, 10};
    // Equally far up and back, so the view starts 45 degrees down and about 107 from the origin,
    // just inside the fog's start at 110.
    cameraObject.transform().SetPosition({0, 76, -76});
    cameraObject.transform().LookAt({0, 0, 0});
    cameraObject.SetActive(true);
    v.camera = &camera;
    v.cameraController = &controller;

    auto& sunObject = scene.CreateGameObject("Sun");
    sunObject.transform().SetEulerAngles({52, 150, 0});
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.color = ModelKit::Hex("#FFF1DA");
    sun.intensity = 1.05f;
    sun.shadowStrength = 0.5f;
    sun.shadowDistance = 140;
    sun.shadowResolution = 2048;
    v.sun = &sun;

    auto& menuObject = scene.CreateGameObject("MenuLight");
    menuObject.transform().SetEulerAngles({40, 160, 0});
    auto& menuLight = menuObject.AddComponent<engine::Light>();
    menuLight.intensity = 0.95f;
    menuLight.shadows = engine::LightShadows::None;
    // The menu light starts off and the sun on; the manager holds both objects.
    menuObject.SetActive(false);
    v.menuLight = &menuLight;
    if (GameManager* manager = built.manager) {
        manager->_ingameLight = &sunObject;
        manager->_uiLight = &menuObject;
    }

    auto& visibilityObject = scene.CreateGameObject("VisibilitySystem");
    // Inactive for the same reason as the camera: the test camera must be set before the system is
    // enabled.
    visibilityObject.SetActive(false);
    v.visibility = &visibilityObject.AddComponent<VisibilitySystem>();
    v.visibility->_visibilityTestCamera = &camera;
    visibilityObject.SetActive(true);

    v.dressing = &scene.CreateGameObject("VisualDressing").AddComponent<VisualDressing>();
    return v;
}

void AddVisuals(engine::Scene& scene, GameScene& built) {
    VisualScene::Add(scene, built);
}

} // namespace game
