/*
 * Takes a harvester through its whole life: spawning, running, dying, the wreck, the player's
 * revive with its invincibility blink, and the reset. Death switches off the body collider, shows
 * the wreck and, for a bot, turns the harvest into sheaves at once. A player's first death holds
 * the harvest back until the revive is declined, and a revived player's next death drops it
 * directly. Timed effects are checked by running the world to just before and just after the
 * moment they are due. Drops are judged by their position in the world's list, so the list's
 * length is noted before each death.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HarvesterTestWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/harvester/HarvesterExplosion.h"
#include "game/harvester/InvincibilityBlinker.h"
#include "game/harvester/Steerer.h"
#include "game/records/Hub.h"

using namespace game;
using engine::Vector3;

namespace {

using Drop = std::pair<const PlantData*, std::int64_t>;

class HarvesterLifeTest : public ::testing::Test {
protected:
    // Trucks [B, A] and 250 of A not yet in a truck.
    void HarvestTwoTrucksAndARemainder(HarvesterMachine& h) {
        // 500 + 500 of A fills a truck of 750 and leaves 250. The 750 of B fills one exactly and
        // leaves nothing, and its truck goes to the front of the list.
        h.Gather(world.MakePlant(*world.kindA));
        h.Gather(world.MakePlant(*world.kindA));
        h.Gather(world.MakeSheaf(*world.kindB, 750, {0, 0, 40}));
        // An ASSERT leaves just this helper and not the test that called it, and it requires the
        // helper to return void.
        ASSERT_EQ(h.TrailLength(), 2);
    }
    // The list already holds the sheaf gathered while preparing the test, so a caller passes the
    // length it saw before the death and gets the later drops in the order they appeared.
    std::vector<Drop> DropsSince(std::size_t from) const {
        auto all = world.Drops();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    harvtest::HarvesterWorld world;
};

} // namespace

TEST_F(HarvesterLifeTest, ABotsDeathDropsItsWholeHarvestAsSheaves) {
    HarvesterMachine& bot = world.MakeHarvester("Bot", false, {10, 0, 10});
    HarvestTwoTrucksAndARemainder(bot);
    const std::size_t before = world.Drops().size();
    std::vector<Vector3> sheafPoints;
    // Noted before the death, since the trucks are gone from the chain afterwards.
    for (auto& t : bot.Trails()) sheafPoints.push_back(t->CenterPoint()->position());

    bot.SetDead(HarvesterMachine::DeathReasonEnemy);
    // The leftover first, then one sheaf per truck worth AmountPerTruck of its cargo.
    EXPECT_EQ(
        DropsSince(before),
        (std::vector<Drop>{{world.kindA.get(), 250}, {world.kindB.get(), 750}, {world.kindA.get(), 750}}));
    const auto& listed = world.sheaves->SpawnedSheaves();
    // Drops and SpawnedSheaves share their order, so the old length is the index of the first new
    // sheaf. That is the leftover, which lands at a random spot within the spread distance of the
    // bot at (10, 10). The truck sheaves follow at the centres of their trucks.
    const Vector3 leftover = listed[before]->Position();
    EXPECT_LE(glm::length(engine::Vector2(leftover.x - 10, leftover.z - 10)),
              bot._leftOverSheafSpreadDistance + 1e-4f);
    EXPECT_FLOAT_EQ(leftover.y, 0);
    EXPECT_EQ(listed[before + 1]->Position(), sheafPoints[0]);
    EXPECT_EQ(bot.TrailLength(), 0);

    // Nothing gathered, nothing dropped.
    HarvesterMachine& empty = world.MakeHarvester("Empty");
    const std::size_t count = world.Drops().size();
    empty.SetDead(HarvesterMachine::DeathReasonEnemy);
    EXPECT_EQ(world.Drops().size(), count);
}

TEST_F(HarvesterLifeTest, ThePlayersFirstDeathKeepsTheChainUntilTheReviveIsDeclined) {
    HarvesterMachine& player = world.MakeHarvester("Player", true);
    HarvestTwoTrucksAndARemainder(player);
    const std::size_t before = world.Drops().size();
    player.SetDead(HarvesterMachine::DeathReasonEnemy);
    // No sheaf may appear yet: the revive hands the same trucks back, and dropping them here would
    // give the harvest out twice.
    EXPECT_EQ(world.Drops().size(), before);
    EXPECT_EQ(player.TrailLength(), 2);

    player.ExplodeCarts(); // the revive is declined
    EXPECT_EQ(DropsSince(before).size(), 3u);
    EXPECT_EQ(player.TrailLength(), 0);
}

TEST_F(HarvesterLifeTest, ARevivedPlayersSecondDeathExplodesItsTrucks) {
    HarvesterMachine& player = world.MakeHarvester("Player", true, {0, 0, 0}, 0);
    HarvestTwoTrucksAndARemainder(player);
    player.SetDead(HarvesterMachine::DeathReasonEnemy);
    player.Revive();
    ASSERT_FALSE(player.IsDead());
    // Counted after the revive, so the three drops belong to the second death alone: the leftover
    // and two trucks. No call to ExplodeCarts is needed this time.
    const std::size_t before = world.Drops().size();
    player.SetDead(HarvesterMachine::DeathReasonEnemy);
    EXPECT_EQ(DropsSince(before).size(), 3u);
}

TEST_F(HarvesterLifeTest, TheWreckFliesShrinksAndIsClearedAfterTheDeathTime) {
    HarvesterMachine& bot = world.MakeHarvester("Bot");
    // Without this frame there would be no recorded pose for the wreck to return to when it is
    // cleared.
    world.Frame(); // Start: the wreck records its rest pose
    HarvesterExplosion& wreck = *bot.m_ExplosionModel;
    ASSERT_FALSE(wreck.Parts().empty());
    ASSERT_FALSE(wreck.IsShown());
    int exploded = 0, cleared = 0;
    bot.Bind(Hub::HarvesterExploded.Subscribe([&](HarvesterMachine* h) { exploded += h == &bot; }));
    bot.Bind(bot.OnPostExploded.Subscribe([&](HarvesterMachine*) { ++cleared; }));

    bot.SetDead(HarvesterMachine::DeathReasonEnemy);
    EXPECT_EQ(exploded, 1);
    EXPECT_TRUE(wreck.IsShown());
    EXPECT_TRUE(wreck.IsExploding());
    engine::Transform& part = *wreck.Parts()[0].Part;
    // The checks fall at 1.4, 2.3 and 2.6 s after the death. The parts keep full size at the
    // first, are below half at the second, and the wreck is cleared between the second and the
    // third.
    world.RunFor(1.4f);
    EXPECT_NEAR(part.localScale().x, 1, 1e-4f);
    world.RunFor(0.9f); // 2.3 s: shrinking, not yet cleared
    EXPECT_LT(part.localScale().x, 0.5f);
    EXPECT_EQ(cleared, 0);
    world.RunFor(0.3f);
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(wreck.IsShown());
    // The parts are put back into their rest pose, so the same wreck can be shown again at a later
    // death.
    EXPECT_EQ(part.localScale(), wreck.Parts()[0].LocalScale);
    EXPECT_EQ(part.localPosition(), wreck.Parts()[0].LocalPosition);
    // Clearing happens once per death and must not repeat while the harvester stays dead.
    world.RunFor(1);
    EXPECT_EQ(cleared, 1);
}

TEST_F(HarvesterLifeTest, AWreckWithoutForceIsShownButNeitherFliesNorShrinks) {
    // With both ends of the range at 0 the force can only be 0. The wreck then stands still at
    // full size but is still cleared at the usual time, between 2.3 and 2.6 s.
    world.config->config.DeathSettings.MinExplosionForce = 0;
    world.config->config.DeathSettings.MaxExplosionForce = 0;
    HarvesterMachine& bot = world.MakeHarvester("Bot");
    world.Frame();
    HarvesterExplosion& wreck = *bot.m_ExplosionModel;
    bot.SetDead(HarvesterMachine::DeathReasonEnemy);
    EXPECT_TRUE(wreck.IsShown());
    EXPECT_FALSE(wreck.IsExploding());
    world.RunFor(2.3f);
    EXPECT_EQ(wreck.Parts()[0].Part->localScale(), Vector3(1));
    world.RunFor(0.3f);
    EXPECT_FALSE(wreck.IsShown());
}

TEST_F(HarvesterLifeTest, AReviveMovesClearOfTheCrashAndTurnsAroundWithoutAWallBehind) {
    struct Case {
        bool wallBehind;
        float z, course;
    };
    // Harvester length 1.8 (to the trail anchor) plus one truck of 3.
    for (Case c : {Case{true, 4.8f, 0}, Case{false, -4.8f, 180}}) {
        SCOPED_TRACE(c.wallBehind);
        harvtest::HarvesterWorld w;
        if (c.wallBehind) {
            auto& wall = w.scene->CreateGameObject("Wall");
            wall.SetLayer(GameLayers::Layer(GameLayers::Obstacle));
            wall.transform().SetPosition({0, 1, -3.5f});
            wall.AddComponent<engine::BoxCollider>().SetSize({100, 4, 1});
            engine::Physics::SyncTransforms();
        }
        HarvesterMachine& player = w.MakeHarvester("Player", true, {0, 0, 0}, 0);
        // Three trucks, although the distance covers one: the length of the chain must not push
        // the revive further away.
        for (int i = 0; i < 3; ++i) player.SpawnTrail(w.kindA.get());
        player.Run();
        player.SetDead(HarvesterMachine::DeathReasonEnemy);
        player.Revive();

        EXPECT_NEAR(player.Position().z, c.z, 1e-4f);
        EXPECT_NEAR(player.m_Steerer->Course(), c.course, 1e-3f);
        EXPECT_TRUE(player.IsRunning());
        EXPECT_TRUE(player.m_WasRevived);
        EXPECT_FALSE(player.m_ExplosionModel->IsShown());
        // The trucks come back with their cargo, stacked at the path's start, facing the way out.
        ASSERT_EQ(player.TrailLength(), 3);
        // Ahead or back, the way out is the direction the revived player now drives in, and the
        // trucks must already point along it.
        const Vector3 out = c.wallBehind ? Vector3(0, 0, 1) : Vector3(0, 0, -1);
        for (auto& truck : player.Trails()) {
            EXPECT_TRUE(truck->gameObject().activeSelf());
            EXPECT_EQ(truck->CropType(), w.kindA.get());
            EXPECT_NEAR(glm::dot(truck->Forward(), out), 1, 1e-4f);
        }
    }
}

TEST_F(HarvesterLifeTest, ReviveIsForTheDeadOnceAndKeepsOrRaisesTheLevel) {
    HarvesterMachine& player = world.MakeHarvester("Player", true);
    player.Run();
    player.Revive(); // alive: nothing
    EXPECT_FALSE(player.m_WasRevived);

    world.config->config.Harvest.LevelThresholds = {0, 10};
    player.Reset();
    ResourcesSystem::TrackCost(1000);
    world.kindA->_plantCost = 200;
    player.Gather(world.MakePlant(*world.kindA));
    // 200 of 1000 is 20 %, past the threshold of 10.
    ASSERT_EQ(player.HarvesterLevel(), 2);
    harvtest::FakeSkin& skin = world.AttachFakeSkin(player);
    player.Run();
    player.SetDead(HarvesterMachine::DeathReasonEnemy);
    player.Revive();
    EXPECT_EQ(player.HarvesterLevel(), 2);
    // The skin is told the level again at the revive and not just shown.
    EXPECT_EQ(skin.reels.back(), (std::pair<int, bool>{2, true}));
    EXPECT_TRUE(skin.shown);

    // m_WasRevived is set by now, which makes the next Revive do nothing.
    player.SetDead(HarvesterMachine::DeathReasonEnemy);
    player.Revive(); // already revived
    EXPECT_TRUE(player.IsDead());

    HarvesterMachine& bigger = world.MakeHarvester("Bigger", true);
    bigger.m_StartBigger = true;
    bigger.Run();
    bigger.SetDead(HarvesterMachine::DeathReasonEnemy);
    bigger.Revive();
    // This one has gathered nothing, and the thresholds now list two levels, so its level 4 comes
    // from m_StartBigger and not from the harvest.
    EXPECT_EQ(bigger.HarvesterLevel(), 4);
}

TEST_F(HarvesterLifeTest, AfterAReviveTheBodyColliderIsOffForTheInvincibilityEvenIfStopped) {
    HarvesterMachine& player = world.MakeHarvester("Player", true);
    int started = 0;
    player.Bind(player.InvincibilityStarted.Subscribe([&](const engine::Unit&) { ++started; }));
    player.Run();
    player.SetDead(HarvesterMachine::DeathReasonEnemy);
    EXPECT_FALSE(player.m_Collider->enabled());
    player.Revive();
    EXPECT_EQ(started, 1);
    // Death switched the collider off and the revive must not switch it on yet, or the player
    // could die again at the place of the crash.
    EXPECT_FALSE(player.m_Collider->enabled());
    EXPECT_TRUE(player.IsInvincible());
    // Stopping must not cancel the timer. Otherwise the collider would stay off for good or come
    // back too early; it has to return between 1.9 and 2.1 s.
    player.Stop();
    world.RunFor(1.9f);
    EXPECT_FALSE(player.m_Collider->enabled());
    world.RunFor(0.2f);
    EXPECT_TRUE(player.m_Collider->enabled());
    EXPECT_FALSE(player.IsInvincible());
}

// Cycles + 1 half-cycles of 2 s / Cycles from the lowest alpha; the last alpha stays. The shipped
// harvester blinks an even number of cycles, so a revived harvester ends opaque.
TEST_F(HarvesterLifeTest, TheBlinkRunsOneHalfCycleMoreThanItsCyclesAndItsLastAlphaStays) {
    HarvesterMachine& player = world.MakeHarvester("Player", true);
    InvincibilityBlinker& blinker = *player.GetComponent<InvincibilityBlinker>();
    EXPECT_EQ(blinker._invincibilityCycles % 2, 0) << "the shipped blink would end see-through";
    harvtest::FakeSkin& skin = world.AttachFakeSkin(player);
    struct Case {
        int cycles;
        float lastAlpha;
    };
    // 3 cycles make 4 half-cycles of 2 / 3 s, up, down, up, down, and end at the lowest alpha
    // after 2.67 s. 4 cycles make 5 of 0.5 s and end at the highest after 2.5 s. The 3.5 s run
    // below covers both.
    for (const Case c : {Case{3, blinker._invMinAlpha}, Case{4, blinker._invMaxAlpha}}) {
        SCOPED_TRACE(c.cycles);
        blinker._invincibilityCycles = c.cycles;
        player.Run();
        player.SetDead(HarvesterMachine::DeathReasonEnemy);
        // The same player is used for both cases, and a second revive would be refused while the
        // flag is set.
        player.m_WasRevived = false;
        player.Revive();
        // Drops what the skin received up to the revive, so that the first entry, the turns and
        // the length below belong to the blink.
        skin.alphas.clear();
        world.RunFor(3.5f);
        EXPECT_FALSE(blinker.IsBlinking());

        int turns = 0;
        // Two neighbouring steps with opposite signs make a turn, so three samples are needed. A
        // step of 0 counts as neither rising nor falling. Cycles + 1 half-cycles meet at as many
        // turns as there are cycles.
        for (std::size_t i = 2; i < skin.alphas.size(); ++i) {
            const float before = skin.alphas[i - 1] - skin.alphas[i - 2];
            const float now = skin.alphas[i] - skin.alphas[i - 1];
            if ((before > 0 && now < 0) || (before < 0 && now > 0)) ++turns;
        }
        EXPECT_EQ(turns, c.cycles);
        EXPECT_NEAR(skin.alphas.front(), blinker._invMinAlpha, 0.05f);
        EXPECT_NEAR(*std::max_element(skin.alphas.begin(), skin.alphas.end()), blinker._invMaxAlpha, 1e-4f);
        EXPECT_FLOAT_EQ(skin.alphas.back(), c.lastAlpha);
        // The skin gets one alpha per frame at 60 frames a second, so the number of samples gives
        // the length of the blink.
        EXPECT_NEAR(static_cast<float>(skin.alphas.size()) / 60.0f, (c.cycles + 1) * 2.0f / c.cycles, 0.1f);
        player.Stop();
    }
}

TEST_F(HarvesterLifeTest, RunStopAndResetBracketALife) {
    HarvesterMachine& bot = world.MakeHarvester("Bot");
    // Set after the bot was made: the speed is chosen when it runs, so the range still takes
    // effect.
    world.config->config.Controls.MinSpeed = 6;
    world.config->config.Controls.MaxSpeed = 8;
    int spawned = 0;
    bot.Bind(Hub::HarvesterSpawned.Subscribe([&](HarvesterMachine*) { ++spawned; }));

    auto& spot = world.scene->CreateGameObject("Spot");
    spot.transform().SetPositionAndRotation({5, 0, 5}, engine::math::Euler(0, 90, 0));
    bot.SetSpawnPoint(&spot.transform());
    // The spawn collider is on while the bot waits at its spawn point, and Run switches it off.
    EXPECT_TRUE(bot.m_SpawnCollider->activeSelf());
    EXPECT_EQ(bot.Position(), Vector3(5, 0, 5));
    EXPECT_NEAR(bot.CurrentDirection(), 90, 1e-3f);

    bot.Run();
    // Running twice is allowed, and the second call must not announce another spawn.
    bot.Run();
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(bot.IsRunning());
    EXPECT_GE(bot.Speed(), 6);
    EXPECT_LE(bot.Speed(), 8);
    EXPECT_FALSE(bot.m_SpawnCollider->activeSelf());
    EXPECT_TRUE(HarvesterObjSystem::Parts().Contains(&bot));

    bot.SpawnTrail(world.kindA.get());
    // The bot hears the end of the match through the Hub and stops itself. It leaves the list of
    // running parts, and its trucks stop with it.
    Hub::GameOver.Fire(GameOverData{GameOverReason::Timeout});
    EXPECT_FALSE(bot.IsRunning());
    EXPECT_FALSE(bot.Trails()[0]->CanMove());
    EXPECT_FALSE(HarvesterObjSystem::Parts().Contains(&bot));
    EXPECT_EQ(bot.TrailLength(), 1); // stopping does not kill

    // Unlike the stop, Reset takes away the trucks, the gathered crops, the level and the recorded
    // path, so the next life starts empty.
    bot.Reset();
    EXPECT_EQ(bot.TrailLength(), 0);
    EXPECT_EQ(bot.GatheredCrops(world.kindA.get()), 0);
    EXPECT_EQ(bot.HarvesterLevel(), 1);
    EXPECT_TRUE(bot.Chain().Points().empty());
}

// Each piece of debris takes a random colour of the skin's gradient (one colour a wreck before),
// and the burst that showing the wreck throws already wears them.
TEST_F(HarvesterLifeTest, EveryPieceOfDebrisTakesItsOwnColourOfTheGradient) {
    HarvesterMachine& bot = world.MakeHarvester("Bot");
    world.Frame();
    HarvesterExplosion& wreck = *bot.m_ExplosionModel;
    auto& debrisObject = world.scene->CreateGameObject("Debris");
    debrisObject.transform().SetParent(wreck.m_Root.Get(), false);
    auto& debris = debrisObject.AddComponent<engine::ParticleSystem>();
    // Registered before SetParticleGradient and before the death, so the particle system has its
    // colours when the wreck is shown and throws its burst.
    wreck._applyColorsToParticles.emplace_back(&debris);
    const std::vector<engine::Color> gradient{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    wreck.SetParticleGradient(gradient);

    bot.SetDead(HarvesterMachine::DeathReasonEnemy);
    // 60 more pieces make it all but certain that a fair random pick hits each of the three
    // colours: missing one has a chance of about 3 * (2/3)^60, below one in a billion.
    debris.Emit(60);
    std::vector<engine::Color> seen;
    for (int i = 0; i < debris.particleCount(); ++i) {
        const engine::Color c = debris.ParticleColor(i);
        // The colour must equal a gradient entry exactly, so a mix of two entries fails, and so
        // does a piece of the first burst that was not coloured.
        EXPECT_NE(std::find(gradient.begin(), gradient.end(), c), gradient.end());
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    // One colour for the whole wreck would leave a single entry here.
    EXPECT_EQ(seen.size(), gradient.size());
}
