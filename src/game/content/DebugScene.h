#pragma once
// The debug tools in a scene: the options page of the debug console, and the bot workbench of a
// test scene.
#include "engine/core/Scene.h"

namespace engine {
class Camera;
}

namespace game {

class AIDebugManager;
class DebugOptions;
struct GameScene;

struct DebugScene {
    // The game scene's options page (DebugOptions::Current from then on).
    static DebugOptions& Add(engine::Scene& scene);
    // A bot workbench on the game scene's roster, sheaves and match coordinator; it loads the first
    // field when it starts and drops the first plant kind's sheaves through `camera` (may be null).
    static AIDebugManager& AddBotLab(engine::Scene& scene, const GameScene& built, engine::Camera* camera);
    // The bot lab of `--bot-lab`: the workbench over a running match of the first field that nobody
    // drives (the player's harvester leaves the field when the match starts), an hour long, with the
    // workbench's operations on the debug console's "Bot lab" page.
    static AIDebugManager& AddBotLabMatch(engine::Scene& scene, GameScene& built, engine::Camera* camera);
};

} // namespace game
