#include "game/content/GameScene.h"

#include "game/flow/CleanupSystem.h"
#include "game/flow/Constants.h"
#include "game/flow/GameConfigLoader.h"
#include "game/flow/GameConfigManage.h"
#include "game/flow/GameManager.h"
#include "game/flow/PauseSystem.h"
#include "game/flow/ResourcesSystem.h"
#include "game/flow/SettingsLoader.h"
#include "game/flow/SettingsManager.h"
#include "game/framework/AutoPooler.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolingPreWarmer.h"
#include "game/harvester/HarvesterMachine.h"

namespace game {

GameScene GameScene::Build(engine::Scene& scene) {
    GameScene built;

    // Configuration first: everything after reads it when created.
    auto& configObject = scene.CreateGameObject("GameConfig");
    built.config = &configObject.AddComponent<GameConfigManage>();
    GameConfigLoader::Load(built.config->config);
    scene.CreateGameObject("SettingsManager").AddComponent<SettingsManager>(SettingsLoader::LoadAll());

    auto& pools = scene.CreateGameObject("Pools");
    pools.AddComponent<GenericPooler>();
    pools.AddComponent<AutoPooler>();
    pools.AddComponent<PoolingPreWarmer>();

    auto& systems = scene.CreateGameObject("MatchSystems");
    systems.AddComponent<ResourcesSystem>();
    systems.AddComponent<PauseSystem>();
    systems.AddComponent<CleanupSystem>();

    auto& player = scene.CreateGameObject("Player");
    player.SetTag(std::string(Constants::HARVESTER_TAG));
    built.player = &player.AddComponent<HarvesterMachine>();
    built.player->m_IsPlayer = true;

    built.manager = &scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    built.manager->playerMachine = built.player;
    return built;
}

} // namespace game
