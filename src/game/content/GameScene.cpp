/*
 * Assembles the whole game scene in one pass, in an order set by who reads what. Layers and
 * configuration come first, then settings, the save record and the level catalogue; from the
 * catalogue come the plant, world, truck and harvester templates; the player, the bots and the
 * controls are made from those. The game manager is wired last through callbacks, and sound,
 * screens and debug options then attach to the filled GameScene. The returned struct holds plain
 * pointers into the scene and its assets, and owns none of them.
 */
#include "game/content/GameScene.h"
#include "game/content/PoolWarmup.h"

#include "engine/tween/TweenRunner.h"

#include "game/content/DebugScene.h"
#include "game/content/HarvesterTemplate.h"
#include "game/content/PlantTemplates.h"
#include "game/content/SoundScene.h"
#include "game/content/TruckTemplate.h"
#include "game/content/WorldTemplates.h"
#include "game/field/ResourcesSystem.h"
#include "game/field/SheafManager.h"
#include "game/flow/CleanupSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameManager.h"
#include "game/flow/Matchmaker.h"
#include "game/flow/PauseSystem.h"
#include "game/framework/AutoPooler.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolingPreWarmer.h"
#include "game/harvester/GameInput.h"
#include "game/harvester/GamePlayControl.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/opponents/Autopilot.h"
#include "game/opponents/BotTasks.h"
#include "game/opponents/HarvesterSpawner.h"
#include "game/opponents/PlayerNames.h"
#include "game/presentation/Locale.h"
#include "game/progress/GameData.h"
#include "game/progress/LeaderboardSettingsLoader.h"
#include "game/progress/LevelAdjustmentTableLoader.h"
#include "game/progress/LevelSettingsUpdater.h"
#include "game/progress/LevelsSettings.h"
#include "game/progress/LevelsSettingsLoader.h"
#include "game/progress/WorldLeaderboardSystem.h"
#include "game/records/Constants.h"
#include "game/records/GameConfigLoader.h"
#include "game/records/GameConfigManage.h"
#include "game/records/GameLayers.h"
#include "game/records/SettingsLoader.h"
#include "game/records/SettingsManager.h"
#include "game/skins/SkinGroupListLoader.h"
#include "game/skins/SkinSystem.h"

namespace game {

GameScene GameScene::Build(engine::Scene& scene, const Options& options) {
    GameScene built;

    // HarvesterAssetFields::ReadMask rejects a layer name that is not defined, so the layers must
    // exist before any asset with a mask is read.
    GameLayers::Define();
    // Configuration first: everything after reads it when created.
    auto& configObject = scene.CreateGameObject("GameConfig");
    built.config = &configObject.AddComponent<GameConfigManage>();
    GameConfigLoader::Load(built.config->config);
    auto settings = SettingsLoader::LoadAll();
    // Fills in the settings object that GameSettings points to, before SettingsManager receives
    // the set.
    LeaderboardSettingsLoader::LoadInto(*settings.GameSettings);
    scene.CreateGameObject("SettingsManager").AddComponent<SettingsManager>(settings);

    // The save record is read before the scene (GameData::Create); the catalogue starts with the scene.
    GameData::GetOrCreateInstance();
    // Skins listen for the catalogue, so they exist before the updater announces it.
    auto& skins = scene.CreateGameObject("SkinSystem").AddComponent<SkinSystem>();
    skins.skinGroupList = SkinGroupListLoader::Load();
    scene.CreateGameObject("Locale").AddComponent<Locale>();
    auto levels = LevelsSettingsLoader::LoadWithPlants();
    auto table = LevelAdjustmentTableLoader::Load(levels.get());
    auto& updater = scene.CreateGameObject("LevelSettingsUpdater").AddComponent<LevelSettingsUpdater>();
    // The updater shares ownership of the catalogue. This keeps it alive after the local variable
    // goes, and with it the plain pointer in built.levels.
    updater._currentSettings = levels;
    updater._table = table;
    built.levels = levels.get();
    // Compares plant kinds with the configured truck amount, so both must be loaded by now; a bad
    // pairing shows up before any template is registered.
    PlantTemplates::CheckTruckLoads(levels->PlantKinds(), built.config->config.Harvest.AmountPerTruck);
    // A plantsPerTileSide of 0, the default, keeps each tile's authored count.
    PlantTemplates::RegisterAll(levels->PlantKinds(), PlantTemplates::kTilesPath, options.plantsPerTileSide);
    WorldTemplates::RegisterAll(*levels);
    auto& fieldRoot = scene.CreateGameObject("PlayFieldRoot");
    auto& ingame = scene.CreateGameObject("IngameManager").AddComponent<IngameManager>();
    // The coordinator asks for a world by level through this callback; the templates it looks up
    // were registered just above.
    ingame.worldTemplateFor = [](const LevelData& level) { return WorldTemplates::For(level); };
    ingame.playFieldRoot = &fieldRoot.transform();
    scene.CreateGameObject("SheafManager").AddComponent<SheafManager>();
    scene.CreateGameObject("WorldLeaderboardSystem").AddComponent<WorldLeaderboardSystem>();

    auto& pools = scene.CreateGameObject("Pools");
    pools.AddComponent<GenericPooler>();
    pools.AddComponent<AutoPooler>();
    pools.AddComponent<PoolingPreWarmer>();

    auto& systems = scene.CreateGameObject("MatchSystems");
    systems.AddComponent<ResourcesSystem>();
    systems.AddComponent<PauseSystem>();
    systems.AddComponent<CleanupSystem>();
    systems.AddComponent<Matchmaker>();

    // Trucks and harvesters carry every plant kind the catalogue grows.
    std::vector<PlantData*> kinds;
    // Plain pointers for the template builders; the catalogue remains the owner of the plant
    // kinds.
    for (const auto& kind : levels->PlantKinds()) kinds.push_back(kind.get());
    const engine::Prefab& truck = TruckTemplate::Register(TruckTemplate::Load(), kinds);
    // The address of the registered truck template is kept here and handed to both harvester
    // templates, so it has to stay valid for as long as they are used.
    pools.AddComponent<PoolWarmup>().truckTemplate = &truck;
    // Every truck that joins a chain punches and scales in, every wreck shrinks away: a busy
    // match runs a couple of hundred tweens at once.
    engine::TweenRunner::Reserve(256);
    auto harvester = HarvesterTemplate::Load();
    // One loaded harvester asset gives two templates: the flag is true for the player's and false
    // for the bots'.
    const engine::Prefab& playerTemplate = HarvesterTemplate::Register(harvester, &truck, true, kinds);
    built.botTemplate = &HarvesterTemplate::Register(harvester, &truck, false, kinds);
    auto& player = scene.Instantiate(playerTemplate);
    player.SetName("Player");
    player.SetTag(std::string(Constants::HARVESTER_TAG));
    // Spawner, controls, autopilot and game manager below all take this pointer, so the player has
    // to be instantiated before them.
    built.player = player.GetComponent<HarvesterMachine>();

    // Bots come from a pool of the bot template, each with its own copy of the bots' tree.
    auto& opponents = scene.CreateGameObject("Opponents");
    auto& ai = opponents.AddComponent<AIPlayersManager>();
    ai._botTemplate = built.botTemplate;
    ai._botTree = BotTasks::LoadTree(BotTasks::kBotTree);
    auto& spawner = opponents.AddComponent<HarvesterSpawner>();
    spawner._playerMachine = built.player;
    // The spawner works with the bot manager on the same object, so that manager is set up first.
    spawner._aiManager = &ai;
    spawner._playerNames = std::make_shared<PlayerNames>(PlayerNames::Load());
    spawner.SetSafeSpawnRadius(8);

    auto& controls = scene.CreateGameObject("Controls");
    auto& input = controls.AddComponent<GameInput>();
    auto& control = controls.AddComponent<GamePlayControl>();
    control.input = &input;
    control.player = built.player;
    // Without this option the scene has no Autopilot, and BuildFlowScreens then leaves out the
    // ScreenAutopilot as well.
    if (options.autopilot) {
        auto& pilot = controls.AddComponent<Autopilot>();
        pilot.player = built.player;
        pilot.tree = BotTasks::LoadTree(BotTasks::kAutopilotTree);
    }

    built.manager = &scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    built.manager->playerMachine = built.player;
    // The manager reaches saving, sheaves and fields through these callbacks and not directly.
    // Those that need a singleton look it up on each call and do nothing when it is absent, so
    // they hold no pointer that could go stale.
    built.manager->services.saveGameData = [] { GameData::Save(); };
    built.manager->services.levelsCount = &LevelsSettings::Count;
    built.manager->services.resetSheaves = [] {
        if (SheafManager* sheaves = SheafManager::Instance()) sheaves->Reset();
    };
    built.manager->services.removeField = [] {
        if (IngameManager* ingame = IngameManager::Instance()) ingame->RemoveField();
    };
    built.manager->services.setLevelResult = [](double harvested, const PlantCountMap* plants) {
        if (IngameManager* ingame = IngameManager::Instance())
            ingame->SetLevelResult(static_cast<float>(harvested), plants);
    };
    // Sound and screens read what built holds, so they come after its other members are set.
    SoundScene::Add(scene, built);
    built.screens = ScreenScene::Add(scene, built);
    // Sets up the options page that AddBotLabMatch later looks for.
    DebugScene::Add(scene);
    return built;
}

} // namespace game
