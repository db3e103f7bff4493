/*
 * Puts debug tools into a scene that GameScene::Build has filled. AddBotLab wires a workbench to
 * the scene's managers and to the first plant kind; AddBotLabMatch calls it, then stretches the
 * round, takes the player's harvester out at match start and adds controls to the debug options
 * page. Those controls need Add to have run first, since the page is found through
 * DebugOptions::Current().
 */
#include "game/content/DebugScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/content/GameScene.h"
#include "game/field/SheafManager.h"
#include "game/flow/IngameManager.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/presentation/debug/AIDebugManager.h"
#include "game/presentation/debug/DebugOptions.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/GameConfigManage.h"
#include "game/records/Hub.h"

namespace game {

DebugOptions& DebugScene::Add(engine::Scene& scene) {
    return scene.CreateGameObject("DebugOptions").AddComponent<DebugOptions>();
}

AIDebugManager& DebugScene::AddBotLab(engine::Scene& scene, const GameScene& built, engine::Camera* camera) {
    auto& lab = scene.CreateGameObject("AIDebugManager").AddComponent<AIDebugManager>();
    // The managers are looked up once, here, so they must already be in the scene.
    lab.m_AIManager = scene.FindObjectOfType<AIPlayersManager>();
    lab.m_IngameManager = IngameManager::Instance();
    lab.m_SheafManager = SheafManager::Instance();
    lab.m_Camera = camera;
    if (built.levels && !built.levels->PlantKinds().empty())
        lab.m_SheafType = built.levels->PlantKinds()[0].get();
    // The coordinator counts its fields from 0.
    lab.createLevel = [](int level) {
        // createLevel(1) loads field 0. The coordinator is looked up on each call, and a missing
        // one is ignored.
        if (IngameManager* ingame = IngameManager::Instance()) ingame->CreateLevel(level - 1);
    };
    return lab;
}

AIDebugManager& DebugScene::AddBotLabMatch(engine::Scene& scene, GameScene& built, engine::Camera* camera) {
    AIDebugManager& lab = AddBotLab(scene, built, camera);
    if (built.config) built.config->config.RoundTime = 3600;
    engine::Ref<HarvesterMachine> player = built.player;
    // The handler holds a Ref to the player, so it does nothing if the harvester is gone by the
    // time a match starts.
    lab.Bind(Hub::GameStarted.Subscribe([player](const engine::Unit&) {
        if (HarvesterMachine* h = player.Get()) {
            h->Stop();
            h->gameObject().SetActive(false);
        }
    }));
    if (DebugOptions* options = DebugOptions::Current()) {
        constexpr const char* kCategory = "Bot lab";
        engine::Ref<AIDebugManager> ref = &lab;
        engine::OptionsObject& page = options->Page();
        page.AddAction(kCategory, "SpawnAI", [ref] {
            if (AIDebugManager* l = ref.Get()) l->SpawnAI();
        });
        page.AddAction(kCategory, "KillAI", [ref] {
            AIDebugManager* l = ref.Get();
            if (!l) return;
            // Searches from the end for the last entry that still holds a bot, and returns right
            // after the kill, so a change to the list cannot upset the loop.
            for (auto it = l->m_SpawnedAI.rbegin(); it != l->m_SpawnedAI.rend(); ++it)
                if (HarvesterMachine* bot = it->Get()) {
                    l->KillAI(bot);
                    return;
                }
        });
        page.AddAction(kCategory, "SpawnSheaves", [ref] {
            if (AIDebugManager* l = ref.Get()) l->SpawnSheaf(l->m_SheafType, l->m_SpawnCount);
        });
        page.AddInt(
            kCategory, "SpawnCount", [ref] { return ref ? ref->m_SpawnCount : 0; },
            [ref](double v) {
                // The option's double is cut to a whole number: 3.9 becomes 3.
                if (AIDebugManager* l = ref.Get()) l->m_SpawnCount = static_cast<int>(v);
            },
            engine::OptionRange{1, 20, 1});
    }
    return lab;
}

} // namespace game
