/*
 * Plays one round on the first field with the shipped levels, templates and trees, and checks that
 * the player and the bots gather and that the dead come back. The setup registers the templates,
 * builds the field and the player, then wires up the spawner, game manager, input and autopilot.
 * Counters subscribed to the Hub's events tally deaths, spawns and gathering by harvester while
 * the frames run. The checks are mostly bounds rather than exact numbers, since the outcome
 * depends on how the round goes.
 */
#include <gtest/gtest.h>

#include <map>

#include "OpponentsTestWorld.h"
#include "game/content/PlantTemplates.h"
#include "game/content/TruckTemplate.h"
#include "game/content/WorldTemplates.h"
#include "game/field/BoundsManager.h"
#include "game/flow/GameManager.h"
#include "game/harvester/GameInput.h"
#include "game/harvester/GamePlayControl.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/opponents/Autopilot.h"
#include "game/opponents/BotTasks.h"
#include "game/opponents/PlayerNames.h"
#include "game/progress/LevelsSettingsLoader.h"
#include "game/records/Hub.h"

using namespace game;

// The first field as shipped, with the shipped trees: the autopilot plays the player through its
// swipes while the field's bots hunt; every harvester is respawned or revived as the game says.
TEST(MatchSimulationTest, OnTheFirstFieldEveryoneGathersAndTheDeadComeBack) {
    opptest::World world;
    auto levels = LevelsSettingsLoader::LoadWithPlants();
    PlantTemplates::RegisterAll(levels->PlantKinds());
    WorldTemplates::RegisterAll(*levels);
    std::vector<PlantData*> kinds;
    // These are plain pointers to objects held by levels, which therefore has to stay alive; here
    // it lasts until the end of the test.
    for (auto& k : levels->PlantKinds()) kinds.push_back(k.get());
    const auto& truck = TruckTemplate::Register(TruckTemplate::Load(), kinds);
    const auto& botTemplate = HarvesterTemplate::Register(world.settings, &truck, false);
    LevelData* level = levels->GetLevelDataAt(1);
    ASSERT_NE(level, nullptr);
    PlayField* field = world.scene->Instantiate(*WorldTemplates::For(*level)).GetComponent<PlayField>();
    field->GenerateField(*levels, level->LevelId);
    // No match manager here: the harvesters are told the field's bounds directly.
    BoundsManager* bounds = field->m_Bounds.Get();
    // Subscribed before the player and the bots are made, so that no spawn is missed and a
    // respawned harvester gets its bounds in the same way.
    auto spawned =
        Hub::HarvesterSpawned.Subscribe([bounds](HarvesterMachine* h) { h->m_FieldBounds = bounds; });

    auto& playerRoot = world.scene->CreateGameObject("Player");
    // The player stays inactive while its components are added, so it becomes active as a complete
    // harvester.
    playerRoot.SetActive(false);
    HarvesterTemplate::Build(playerRoot, world.settings, &truck, true);
    playerRoot.SetActive(true);
    HarvesterMachine* player = playerRoot.GetComponent<HarvesterMachine>();

    auto& flow = world.scene->CreateGameObject("Flow");
    auto& ai = flow.AddComponent<AIPlayersManager>();
    ai._botTemplate = &botTemplate;
    ai._botTree.emplace(BotTasks::LoadTree(BotTasks::kBotTree));
    auto& spawner = flow.AddComponent<HarvesterSpawner>();
    spawner._playerMachine = player;
    spawner._aiManager = &ai;
    spawner.m_Field = field;
    spawner._playerNames = std::make_shared<PlayerNames>(PlayerNames::Load());
    spawner.SetSafeSpawnRadius(10);
    auto& gm = flow.AddComponent<GameManager>();
    gm.playerMachine = player;
    auto& input = flow.AddComponent<GameInput>();
    auto& control = flow.AddComponent<GamePlayControl>();
    control.input = &input;
    control.player = player;
    auto& autopilot = flow.AddComponent<Autopilot>();
    autopilot.player = player;
    autopilot.tree.emplace(BotTasks::LoadTree(BotTasks::kAutopilotTree));

    // Indexing one of these maps with a harvester that had no events gives 0, so the checks below
    // need no lookup first.
    std::map<HarvesterMachine*, int> deaths, runs, sheaves, trucks;
    auto a = Hub::HarvesterExploded.Subscribe([&](HarvesterMachine* h) { ++deaths[h]; });
    auto b = Hub::HarvesterSpawned.Subscribe([&](HarvesterMachine* h) { ++runs[h]; });
    auto c = Hub::SheafCollected.Subscribe([&](const auto& v) { ++sheaves[v.X1]; });
    auto d = Hub::ResourceGathered.Subscribe([&](const auto& v) { ++trucks[v.X1]; });
    int revives = 0;
    gm.StateChanged().Subscribe([&](const GameManager::StateChange& s) {
        if (s.newGameState == GameState::Revive) ++revives;
    });
    world.Frame();
    // The loop below is capped at 60 * 130 = 7800 frames, which is 130 s at 60 frames a second, so
    // it ends even if the game is not over by then.
    gm.StartGame();
    // The whole round: bots that dodge well leave few sheaves in the first minute.
    for (int i = 0; i < 60 * 130 && gm.CurrentState() != GameState::GameOver; ++i) world.Frame();

    EXPECT_GT(player->TotalHarvested(), 0);
    EXPECT_GT(trucks[player], 0);
    EXPECT_LE(revives, 1);
    // How often the player dies depends on the round, so the revive is checked just when there
    // were two deaths or more.
    if (deaths[player] >= 2) {
        EXPECT_TRUE(autopilot.ReviveTaken()) << "a second life was taken before the second death";
    }
    ASSERT_EQ(ai.Spawned(), level->botsCount);
    int botTrucks = 0, botSheaves = 0;
    // The first spawn counts as a run too. A bot with 3 deaths has 4 runs once it is back, or 3
    // while its last respawn is still pending, so runs never fall below deaths.
    for (auto& ref : ai.SpawnedBots()) {
        HarvesterMachine* bot = ref.Get();
        botTrucks += trucks[bot];
        botSheaves += sheaves[bot];
        // Respawned after every death whose wreck was cleared in time.
        EXPECT_GE(runs[bot], deaths[bot]);
    }
    EXPECT_GT(botTrucks, 0);
    EXPECT_GT(botSheaves, 0) << "bots go for sheaves";
    // The handlers hold references to this test's local counters, while the Hub's events are
    // static and outlast them, so the subscriptions have to end here.
    a.Dispose();
    b.Dispose();
    c.Dispose();
    d.Dispose();
    spawned.Dispose();
}
