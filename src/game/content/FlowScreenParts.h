#pragma once
// The pieces BuildFlowScreens puts together, one builder per screen family. Each builds its screen
// under the screens canvas's root and returns the component the screen manager or the autopilot
// needs.
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
class RectTransform;
}

namespace game {

class GameOverBaseUI;
class GamePlayUI;
class MainMenuUI;
struct GameScene;
class ReviveScreen;
class WindowUI;

namespace flowscreens {

GamePlayUI& BuildGamePlay(engine::Scene& scene, engine::RectTransform& canvas);
void BuildPausePopup(engine::Scene& scene, engine::RectTransform& canvas);
WindowUI& BuildLoading(engine::Scene& scene, engine::RectTransform& canvas);
WindowUI& BuildWaiting(engine::Scene& scene, engine::RectTransform& canvas);
void BuildSplashAndCounter(engine::Scene& scene, engine::RectTransform& canvas);
MainMenuUI& BuildMainMenu(engine::Scene& scene, engine::RectTransform& canvas, GameScene& built);
void BuildSkinScreenOverMenu(engine::Scene& scene, engine::RectTransform& canvas, MainMenuUI& menu);
ReviveScreen& BuildRevive(engine::Scene& scene, engine::RectTransform& canvas);
// The collision screen, then the time-out screen.
std::vector<GameOverBaseUI*> BuildResults(engine::Scene& scene, engine::RectTransform& canvas);

} // namespace flowscreens
} // namespace game
