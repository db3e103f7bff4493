/*
 * Creates the UI system and two canvases, sets all three ScreenScene pointers, and then hands the
 * struct to the builders that fill the canvases with widgets.
 */
#include "game/content/ScreenScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/content/GameScene.h"

namespace game {

namespace {
engine::Canvas& AddCanvas(engine::Scene& scene, const char* name, int sortOrder) {
    engine::RectTransform& root = engine::RectTransform::Create(scene, name);
    auto& canvas = root.gameObject().AddComponent<engine::Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}
} // namespace

ScreenScene ScreenScene::Add(engine::Scene& scene, GameScene& built) {
    ScreenScene screens;
    screens.ui = &scene.CreateGameObject("UISystem").AddComponent<engine::UISystem>();
    screens.hud = &AddCanvas(scene, "HudCanvas", 0);
    // Order 10 against the HUD's 0 keeps popups over the name plates and leaves 1 to 9 free for a
    // canvas between them.
    screens.screens = &AddCanvas(scene, "ScreensCanvas", 10);
    BuildMatchOverlays(scene, screens, built);
    BuildFlowScreens(scene, screens, built);
    return screens;
}

} // namespace game
