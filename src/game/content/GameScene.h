#pragma once
// Builds the game scene from assets: configuration, settings, the game flow and the player's
// harvester. Later systems (field, bots, screens, sound) add themselves here.
#include "engine/core/Scene.h"
#include "game/content/ScreenScene.h"

namespace game {

class GameManager;
class HarvesterMachine;
class GameConfigManage;
class LevelsSettings;

struct GameScene {
    GameManager* manager = nullptr;
    HarvesterMachine* player = nullptr;
    GameConfigManage* config = nullptr;
    LevelsSettings* levels = nullptr;
    const engine::Prefab* botTemplate = nullptr;
    ScreenScene screens;

    struct Options {
        // Nobody at the controls: the autopilot swipes for the player (headless and screenshot runs).
        bool autopilot = false;
        // Benchmarks: every tile grows this many plants a side instead of its authored count.
        int plantsPerTileSide = 0;
    };
    // Loud: a bad asset throws engine::AssetError naming the file and the field.
    static GameScene Build(engine::Scene& scene, const Options& options);
    static GameScene Build(engine::Scene& scene) { return Build(scene, Options{}); }
};

} // namespace game
