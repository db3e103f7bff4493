#pragma once
// The screens of the game: the UI system (pointer routing and layout always, drawing once a window or
// an offscreen capture enables it), the in-match canvas under the screens canvas, and every screen
// built into them. GameScene::Build adds it, so a headless run has the same widgets as a window.
#include "engine/core/Scene.h"

namespace engine {
class Canvas;
class GameObject;
class UISystem;
} // namespace engine

namespace game {

struct GameScene;

struct ScreenScene {
    engine::UISystem* ui = nullptr;
    // Name plates, rank column, joystick, level-up markers: under everything else.
    engine::Canvas* hud = nullptr;
    // The timer bar, pause popup, revive and result screens, overlays.
    engine::Canvas* screens = nullptr;

    static ScreenScene Add(engine::Scene& scene, GameScene& built);
};

// The screens of the match's flow (screen manager, in-match screen, timer, pause, revive, results).
void BuildFlowScreens(engine::Scene& scene, ScreenScene& screens, GameScene& built);
// One name plate (a pooled template's recipe): name, and for the player the level badge and bar.
void BuildNamePlate(engine::GameObject& root);
// What follows the harvesters over the field (name plates, ranks, level-up markers, joystick, arrow).
void BuildMatchOverlays(engine::Scene& scene, ScreenScene& screens, GameScene& built);

} // namespace game
