#include "game/content/DebugScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/content/GameScene.h"
#include "game/field/SheafManager.h"
#include "game/flow/IngameManager.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/presentation/debug/AIDebugManager.h"
#include "game/presentation/debug/DebugOptions.h"
#include "game/progress/LevelsSettings.h"

namespace game {

DebugOptions& DebugScene::Add(engine::Scene& scene) {
    return scene.CreateGameObject("DebugOptions").AddComponent<DebugOptions>();
}

AIDebugManager& DebugScene::AddBotLab(engine::Scene& scene, const GameScene& built, engine::Camera* camera) {
    auto& lab = scene.CreateGameObject("AIDebugManager").AddComponent<AIDebugManager>();
    lab.m_AIManager = scene.FindObjectOfType<AIPlayersManager>();
    lab.m_IngameManager = IngameManager::Instance();
    lab.m_SheafManager = SheafManager::Instance();
    lab.m_Camera = camera;
    if (built.levels && !built.levels->PlantKinds().empty())
        lab.m_SheafType = built.levels->PlantKinds()[0].get();
    // The coordinator counts its fields from 0.
    lab.createLevel = [](int level) {
        if (IngameManager* ingame = IngameManager::Instance()) ingame->CreateLevel(level - 1);
    };
    return lab;
}

} // namespace game
