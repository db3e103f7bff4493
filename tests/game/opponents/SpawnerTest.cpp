/*
 * Drives the spawner and the bot manager through a match: choosing spawn points, respawning after
 * an explosion, resetting between matches, stopping and reviving. Most tests call Build to set up
 * a field, a player, the manager, the spawner and the skins, then fire hub events and read the
 * results from the manager and the spawner's static player lists. Those lists and the hub are
 * shared state, so the order of events matters. The last test calls the manager directly, without
 * entering gameplay, to see which harvesters it takes back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "OpponentsTestWorld.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/opponents/BotTasks.h"
#include "game/opponents/HarvesterSpawner.h"
#include "game/opponents/PlayerData.h"
#include "game/opponents/PlayerNames.h"
#include "game/opponents/TreeTicker.h"
#include "game/records/Hub.h"
#include "game/skins/SkinGroup.h"
#include "game/skins/SkinGroupList.h"

using namespace game;
using engine::Vector3;

namespace {

// Holds one scene per test. The raw pointers below are null until Build sets them and refer to
// components of that scene, which the world keeps.
class SpawnerTest : public ::testing::Test {
protected:
    // `points` are the field's spawn points; the player takes one of them at random.
    void Build(const std::vector<Vector3>& points, int bots) {
        field = &world.MakeField(points, bots);
        player = &world.MakeHarvester("Player", Vector3(0), 0, true);
        auto& object = world.scene->CreateGameObject("Spawner");
        manager = &object.AddComponent<AIPlayersManager>();
        manager->_botTemplate = &world.BotTemplate();
        spawner = &object.AddComponent<HarvesterSpawner>();
        spawner->_playerMachine = player;
        spawner->_aiManager = manager;
        spawner->m_Field = field;
        spawner->_playerNames =
            std::make_shared<PlayerNames>(PlayerNames::Parse(R"({"names": ["A", "B", "C"]})", "n"));
        spawner->SetSafeSpawnRadius(2);
        // This runs the frame in which the components start, so the field, player, manager, names
        // and safe radius above must be set before it.
        StartSkins();
    }
    void StartSkins() {
        auto list = std::make_shared<SkinGroupList>();
        auto& group = list->AddGroup(std::make_unique<SkinGroup>("G"));
        // Six skins are enough for the largest match here, five bots and the player. Their red
        // parts run from 0 to 0.5, so a colour tells which skin a bot wears.
        for (int i = 0; i < 6; ++i) {
            auto& skin = group.AddSkin(std::make_unique<SkinData>("S" + std::to_string(i)));
            skin.Color = {0.1f * static_cast<float>(i), 0.2f, 0.3f, 1};
        }
        list->DefaultSkinGroup = &group;
        auto& skins = world.scene->CreateGameObject("Skins").AddComponent<SkinSystem>();
        skins.skinGroupList = list;
        world.Frame(); // every Start
    }
    // A copy of the manager's list as plain pointers, so a test can still look at the bots after a
    // reset has emptied that list.
    std::vector<HarvesterMachine*> Bots() const {
        std::vector<HarvesterMachine*> out;
        for (auto& b : manager->SpawnedBots()) out.push_back(b.Get());
        return out;
    }

    opptest::World world;
    PlayField* field = nullptr;
    HarvesterMachine* player = nullptr;
    AIPlayersManager* manager = nullptr;
    HarvesterSpawner* spawner = nullptr;
};

} // namespace

TEST_F(SpawnerTest, BotsTakeTheSafePointFarthestFromThePlayerOrTheOrigin) {
    // One spawn point: the player takes it, and the bot finds nothing safe.
    Build({{0, 0, -20}}, 1);
    Hub::GameplayEntered.Fire(GameState::GamePlay);
    ASSERT_EQ(manager->Spawned(), 1);
    HarvesterMachine* bot = Bots()[0];
    EXPECT_EQ(player->Position(), Vector3(0, 0, -20));
    // With the player on the only point, the bot ends up at the origin and still runs.
    EXPECT_EQ(bot->Position(), Vector3(0));
    EXPECT_TRUE(bot->IsRunning());

    // Now the player stands at (0, 0, -20) and the bot at the origin; the safe radius is 2.
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        int expected; // index into points, -1 for none
    };
    // A point must lie more than 2 from both harvesters, and among those the one farthest from the
    // player wins. In the first case (1, 0, 0) is about 20 from the player but 1 from the bot, so
    // the point 5 from the player is taken. In the fourth the distances to the player are 5, 10,
    // 50 and about 30.4, so index 2 wins. In the last the points are 0 from the player, 1 from the
    // bot and exactly 2 from the bot, so none is left.
    const Case cases[] = {
        {"a point by the bot loses to a safe one nearer the player", {{1, 0, 0}, {0, 0, -15}}, 1},
        {"exactly the safe radius away is too close", {{2, 0, 0}, {0, 0, -15}}, 1},
        {"just outside it is safe, and farther", {{2.01f, 0, 0}, {0, 0, -15}}, 0},
        {"the farthest safe point wins", {{0, 0, -15}, {10, 0, -20}, {0, 0, 30}, {-5, 0, 10}}, 2},
        {"nothing safe", {{0, 0, -20}, {0, 0, 1}, {2, 0, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::Ref<engine::Transform>> points;
        for (const Vector3& p : c.points) {
            auto& node = world.scene->CreateGameObject("Point");
            node.transform().SetPosition(p);
            points.emplace_back(&node.transform());
        }
        engine::Transform* chosen = spawner->SpawnSpotSelector(points);
        // Compares the transform itself, not its position, so the points must be added in the
        // order of the case's list.
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : points[static_cast<std::size_t>(c.expected)].Get());
    }
}

TEST_F(SpawnerTest, ARespawnedBotKeepsItsIndexRecordAndSkinWithAFreshName) {
    // The two points are 60 apart, so a distance above 50 proves that bot and player took
    // different ones, whichever the player drew.
    Build({{0, 0, -30}, {0, 0, 30}}, 1);
    Hub::GameplayEntered.Fire(GameState::GamePlay);
    ASSERT_EQ(manager->Spawned(), 1);
    HarvesterMachine* bot = Bots()[0];
    // The bot avoids the player's point.
    EXPECT_GT(engine::math::Distance(bot->Position(), player->Position()), 50.0f);
    // The record's address is kept to show later that a respawn reuses the record instead of
    // making another.
    PlayerData* record = HarvesterSpawner::GetDataByIndex(bot->PlayerIndex);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->Skin, nullptr);
    EXPECT_EQ(record->Machine.Get(), bot);
    const int index = bot->PlayerIndex;
    const std::string firstName = HarvesterSpawner::GetPlayerName(bot);
    const SkinData* skin = record->Skin;
    EXPECT_EQ(HarvesterSpawner::GetPlayerName(player), GameData::PlayerName());

    // Death by itself just stops the bot. The respawn follows from OnPostExploded, fired by hand
    // here in place of a real explosion.
    bot->SetDead(HarvesterMachine::DeathReasonEnemy);
    ASSERT_FALSE(bot->IsRunning());
    bot->OnPostExploded.Fire(bot);
    EXPECT_TRUE(bot->IsRunning());
    EXPECT_FALSE(bot->IsDead());
    EXPECT_EQ(bot->PlayerIndex, index);
    EXPECT_EQ(HarvesterSpawner::GetDataByIndex(index), record);
    EXPECT_EQ(record->Skin, skin);
    EXPECT_EQ(bot->Color, skin->Color);
    EXPECT_NE(HarvesterSpawner::GetPlayerName(index), firstName); // same cycle of three: a new one
    // Still the player and one bot: a respawn must not list the bot a second time.
    EXPECT_EQ(HarvesterSpawner::AllPlayers.size(), 2u);
    EXPECT_EQ(manager->Spawned(), 1);

    // The player is never respawned by the spawner; an unknown index has no name.
    player->SetDead(HarvesterMachine::DeathReasonEnemy);
    player->OnPostExploded.Fire(player);
    EXPECT_FALSE(player->IsRunning());
    // The capture has to exist before the lookup whose message it should catch.
    engine::LogCapture log;
    EXPECT_EQ(HarvesterSpawner::GetPlayerName(999), "");
    EXPECT_TRUE(log.Contains("HarvesterSpawner:: Player name for 999 is missing"));
}

TEST_F(SpawnerTest, AResetReturnsPooledBotsAndTheNextMatchTakesThemAgainWithRisingIndices) {
    const PlayerDataList* announced = nullptr;
    int initialized = 0;
    // Both subscriptions come before Build, because the player list is already announced during
    // it.
    auto a = Hub::PlayersAvailable.Subscribe([&](const PlayerDataList* l) { announced = l; });
    auto b = Hub::HarvestersInitialized.Subscribe([&](const engine::Unit&) { ++initialized; });
    Build({{-40, 0, -40}, {40, 0, -40}, {-40, 0, 40}, {40, 0, 40}, {0, 0, 0}, {0, 0, 40}}, 5);
    EXPECT_EQ(announced, &HarvesterSpawner::AllPlayers) << "the one list, refilled every match";

    Hub::GameplayEntered.Fire(GameState::GamePlay);
    std::vector<HarvesterMachine*> first = Bots();
    ASSERT_EQ(first.size(), 5u);
    // Collected in a set, so two harvesters sharing an index would leave fewer than six entries.
    std::set<int> firstIndices{player->PlayerIndex};
    for (auto* bot : first) firstIndices.insert(bot->PlayerIndex);
    EXPECT_EQ(firstIndices, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // Entering gameplay again in the same match (after a revive) spawns nothing more.
    Hub::GameplayEntered.Fire(GameState::GamePlay);
    EXPECT_EQ(manager->Spawned(), 5);
    EXPECT_EQ(HarvesterSpawner::AllPlayers.size(), 6u);
    EXPECT_EQ(initialized, 2);

    // The reset empties the player list and the index lookup and returns the bots to the pool. The
    // player stays in the spawner's own list, but stopped.
    Hub::ResetGameplayData.Fire();
    EXPECT_EQ(manager->Spawned(), 0);
    for (auto* bot : first) EXPECT_FALSE(bot->gameObject().activeSelf()) << "back in the pool";
    EXPECT_TRUE(HarvesterSpawner::AllPlayers.empty());
    EXPECT_TRUE(HarvesterSpawner::PlayerIndexLookup.empty());
    ASSERT_EQ(spawner->SpawnedHarvesters().size(), 1u);
    EXPECT_EQ(spawner->SpawnedHarvesters()[0].Get(), player);
    EXPECT_FALSE(player->IsRunning());

    Hub::GameplayEntered.Fire(GameState::GamePlay);
    std::vector<HarvesterMachine*> second = Bots();
    // Sorted by address, since the pool may hand the same bots out in another order.
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, first); // the same pooled harvesters
    std::set<int> secondIndices{player->PlayerIndex};
    for (auto* bot : second) secondIndices.insert(bot->PlayerIndex);
    // Indices go on from the last match instead of starting over: 1 to 6 are used up, so the six
    // players now get 7 to 12.
    EXPECT_EQ(secondIndices, (std::set<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(announced->size(), 6u);
    // The callbacks write to locals of this test, so they must be gone from the hub before it
    // returns.
    a.Dispose();
    b.Dispose();
}

TEST_F(SpawnerTest, StopAllAndReviveRunTheLivingAndTopUpToTheBotCount) {
    Build({{-40, 0, -40}, {40, 0, 40}, {40, 0, -40}}, 0);
    Hub::GameplayEntered.Fire(GameState::GamePlay);
    EXPECT_EQ(manager->Spawned(), 0);
    Hub::PlayerRevived.Fire();
    EXPECT_EQ(manager->Spawned(), 0) << "no bots on a field for none";

    // Generates the same field again for two bots in mid-match. The next revival reads the new
    // count, finds no bots and spawns both.
    world.SetBots(*field, 2);
    Hub::StopAllMachines.Fire();
    EXPECT_FALSE(player->IsRunning());
    Hub::PlayerRevived.Fire();
    EXPECT_TRUE(player->IsRunning());
    ASSERT_EQ(manager->Spawned(), 2);
    for (auto* bot : Bots()) EXPECT_TRUE(bot->IsRunning());

    HarvesterMachine* dead = Bots()[0];
    dead->SetDead(HarvesterMachine::DeathReasonEnemy);
    Hub::StopAllMachines.Fire();
    Hub::PlayerRevived.Fire();
    EXPECT_FALSE(dead->IsRunning()) << "a wreck waits for its own respawn";
    EXPECT_TRUE(Bots()[1]->IsRunning());
    // The wreck still counts as spawned, so two of two are there and the revival adds none.
    EXPECT_EQ(manager->Spawned(), 2);
}

TEST_F(SpawnerTest, TheManagerOnlyHandsBackItsOwnPooledBots) {
    Build({{0, 0, 0}}, 0);
    HarvesterMachine& persistent = world.MakeRunningHarvester("Persistent", {5, 0, 5});
    manager->m_PersistentBots.emplace_back(&persistent);
    // Loaded before the first spawn, so that the bot comes out of SpawnMachine with a tree on its
    // ticker.
    manager->_botTree.emplace(BotTasks::LoadTree(BotTasks::kBotTree));
    HarvesterMachine* pooled = manager->SpawnMachine();
    ASSERT_NE(pooled, nullptr);
    // The bot template adds just a HarvesterMachine, so a ticker found here comes from the
    // spawning.
    TreeTicker* ticker = pooled->GetComponent<TreeTicker>();
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->Harvester(), pooled);
    // Remembered to compare after the bot has been through the pool: the same address means the
    // tree was not rebuilt.
    const engine::bt::Tree* tree = ticker->GetTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(manager->IsSpawned(pooled));
    EXPECT_FALSE(manager->IsSpawned(&persistent));
    EXPECT_TRUE(manager->IsPersistentBot(&persistent));
    EXPECT_FALSE(manager->IsSpawned(nullptr));

    // The player must be running first, or the check after DespawnPlayer could not tell that the
    // call left it alone.
    player->Run();
    manager->DespawnPlayer(player);
    EXPECT_TRUE(player->IsRunning()) << "the player is not the manager's";
    manager->DespawnPlayer(&persistent);
    EXPECT_FALSE(persistent.IsRunning());
    EXPECT_TRUE(persistent.gameObject().activeSelf()) << "persistent bots stay in the scene";
    manager->RestartPersistentBots();
    EXPECT_TRUE(persistent.IsRunning());
    EXPECT_EQ(persistent.Position(), Vector3(5, 0, 5));

    manager->DespawnAll();
    EXPECT_EQ(manager->Spawned(), 0);
    EXPECT_FALSE(pooled->gameObject().activeSelf());
    EXPECT_EQ(manager->SpawnMachine(), pooled) << "taken from the pool again";
    EXPECT_EQ(pooled->GetComponent<TreeTicker>()->GetTree(), tree) << "with its tree and the tree's state";
}
