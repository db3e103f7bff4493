/*
 * Checks who dies when harvesters, trucks and walls meet, and who is credited with the kill. Most
 * collision tests call the handlers directly, which keeps the outcome independent of physics; one
 * lets a frame produce the contacts to check how they are dispatched. The look-ahead tests place
 * walls in front of a running bot and check the course it picks to avoid them. They build a world
 * of their own inside the test, since walls left from one case would change the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "HarvesterTestWorld.h"
#include "game/harvester/Steerer.h"

using namespace game;
using engine::Vector3;

namespace {

class HarvesterCollisionTest : public ::testing::Test {
protected:
    harvtest::HarvesterWorld world;
};

// A wall on the Obstacle layer.
void Wall(harvtest::HarvesterWorld& world, const Vector3& center, const Vector3& size) {
    // The wall's pose is not handed to physics here: call Physics::SyncTransforms once the walls
    // are placed and before anything scans for them.
    auto& wall = world.scene->CreateGameObject("Wall");
    wall.SetLayer(GameLayers::Layer(GameLayers::Obstacle));
    wall.transform().SetPosition(center);
    wall.AddComponent<engine::BoxCollider>().SetSize(size);
}

} // namespace

TEST_F(HarvesterCollisionTest, AHarvesterMeetingAnotherFollowsTheAngleRules) {
    struct Case {
        const char* name;
        bool selfIsPlayer;
        float otherCourse;
        Vector3 otherAt; // self drives on course 0 from the origin
        bool selfDies, otherDies;
    };
    // The rules run from self's side only. Head-on, a player's handler kills nobody and leaves the
    // verdict to the bot's own handler, while a bot's handler kills the bot itself. At 45 degrees
    // the position decides: self dies when the other is ahead and nothing happens when it is
    // behind. A player hitting a side or a back at 90 or 0 degrees kills the other.
    const Case cases[] = {
        {"head-on, player", true, 180, {0, 0, 2}, false, false},
        {"head-on, bot", false, 180, {0, 0, 2}, true, false},
        {"player into a bot's side", true, 90, {0, 0, 2}, false, true},
        {"player into a bot's back", true, 0, {0, 0, 2}, false, true},
        {"player at 45 with the bot ahead", true, 45, {0, 0, 2}, true, false},
        {"player at 45 with the bot behind", true, 45, {0, 0, -2}, false, false},
        {"bot at 45 with the other ahead", false, 45, {0, 0, 2}, true, false},
        {"bot at 45 with the other behind", false, 45, {0, 0, -2}, false, false},
        {"bot beside a bot", false, 90, {2, 0, 0}, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The harvesters of earlier cases stay in the world, so each pair gets its own names. No
        // frame is run, so those piled up at the origin do not disturb the direct call below.
        const std::string id = std::to_string(n++);
        HarvesterMachine& self = world.MakeHarvester("Self" + id, c.selfIsPlayer, {0, 0, 0}, 0);
        HarvesterMachine& other = world.MakeHarvester("Other" + id, false, c.otherAt, c.otherCourse);
        self.CheckWhoWillDie(other);
        EXPECT_EQ(self.IsDead(), c.selfDies);
        EXPECT_EQ(other.IsDead(), c.otherDies);
        // The one that dies was killed by the other.
        EXPECT_EQ(self.DeathReason(), c.selfDies ? "enemy" : "");
        EXPECT_EQ(other.DeathReason(), c.otherDies ? "enemy" : "");
        EXPECT_EQ(other.TotalKills, c.selfDies ? 1 : 0);
        EXPECT_EQ(self.TotalKills, c.otherDies ? 1 : 0);
    }
}

// Both objects get the contact, in an order the game must not depend on. When the bot's handler
// runs first, the player's handler then meets a dead bot and must not count it again, so the kills
// stay at 1.
TEST_F(HarvesterCollisionTest, InAHeadOnMeetingTheBotDiesWhicheverHandlerRunsFirst) {
    for (bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst);
        HarvesterMachine& player = world.MakeHarvester(playerFirst ? "P1" : "P2", true, {0, 0, 0}, 0);
        HarvesterMachine& bot = world.MakeHarvester(playerFirst ? "B1" : "B2", false, {0, 0, 3}, 180);
        if (playerFirst) player.CheckWhoWillDie(bot);
        bot.CheckWhoWillDie(player);
        if (!playerFirst) player.CheckWhoWillDie(bot);
        EXPECT_TRUE(bot.IsDead());
        EXPECT_FALSE(player.IsDead());
        EXPECT_EQ(player.TotalKills, 1);
    }
}

TEST_F(HarvesterCollisionTest, OnlyTrucksBeyondTheFirstTwoOfItsOwnChainKillAHarvester) {
    HarvesterMachine& owner = world.MakeHarvester("Owner");
    for (int i = 0; i < 3; ++i) owner.SpawnTrail(world.kindA.get());
    TruckTrail& first = *owner.Trails()[0];
    TruckTrail& second = *owner.Trails()[1];
    TruckTrail& third = *owner.Trails()[2];
    // The owner's own first two trucks are harmless to it, so these calls must leave it alive for
    // the steps below.
    owner.PerformTrailCollision(first);
    owner.PerformTrailCollision(second);
    EXPECT_FALSE(owner.IsDead());

    // Another harvester dies on any of them, and the owner gets the kill.
    HarvesterMachine& rival = world.MakeHarvester("Rival", false, {10, 0, 0});
    rival.PerformTrailCollision(first);
    EXPECT_TRUE(rival.IsDead());
    EXPECT_EQ(rival.DeathReason(), "enemy");
    EXPECT_EQ(owner.TotalKills, 1);

    owner.PerformTrailCollision(third);
    EXPECT_TRUE(owner.IsDead());
    EXPECT_EQ(owner.DeathReason(), "suicide");
    // A suicide gives no kill: the count still holds only the rival.
    EXPECT_EQ(owner.TotalKills, 1);
}

TEST_F(HarvesterCollisionTest, ATruckWithoutAnOwnerKillsWithoutCredit) {
    HarvesterMachine& owner = world.MakeHarvester("Owner");
    owner.SpawnTrail(world.kindA.get());
    TruckTrail& truck = *owner.Trails()[0];
    // The truck stays in the owner's list and loses just its link back. Credit follows that link,
    // so nobody gets the kill.
    truck.SetHarvester(nullptr);
    HarvesterMachine& victim = world.MakeHarvester("Victim", false, {10, 0, 0});
    victim.PerformTrailCollision(truck);
    EXPECT_TRUE(victim.IsDead());
    EXPECT_EQ(owner.TotalKills, 0);
}

TEST_F(HarvesterCollisionTest, ContactsAreDispatchedByTheComponentOnTheOtherObject) {
    HarvesterMachine& bot = world.MakeHarvester("Bot");
    // The plant lies within the bot's reach, so one frame is enough to make the contact and gather
    // its 500.
    HarvestResource& plant = world.MakePlant(*world.kindA, {0, 0.5f, 1});
    world.Frame(0.05f);
    EXPECT_FALSE(plant.gameObject().activeSelf());
    EXPECT_EQ(bot.TotalHarvested(), 500);

    // Another harvester's truck under it: it dies, the truck's owner gets the kill.
    HarvesterMachine& rival = world.MakeHarvester("Rival", false, {20, 0, 0});
    rival.SpawnTrail(world.kindA.get());
    // Puts the truck on the spot where the bot stands, while the rival itself stays 20 units away
    // and cannot cause the death.
    rival.Trails()[0]->SetPos({0, 0, 0});
    world.Frame(0.05f);
    EXPECT_TRUE(bot.IsDead());
    EXPECT_EQ(rival.TotalKills, 1);

    // The dead gather nothing.
    HarvestResource& later = world.MakePlant(*world.kindA, {0, 0.5f, -1});
    world.Frame(0.05f);
    EXPECT_TRUE(later.gameObject().activeSelf());
}

TEST(HarvesterLookAheadTest, AWallAheadTurnsTheCourseToAQuarterAwayFromIt) {
    const Vector3 northWall{0, 1, 3.5f}; // near face at z = 3
    const Vector3 wide{100, 4, 1};
    struct Case {
        const char* name;
        float course;
        std::optional<Vector3> wall, sideWall; // centres; the side wall is tall along z
        std::optional<float> request;
    };
    // The bot compares the wall's normal with its course, turns a quarter to the free side and
    // snaps the result to a multiple of 90. The second case needs a nearer wall: on course 80 a
    // scan of 5 reaches only 5 * cos(80) = 0.87 along z, short of the face at 3 but past the one
    // at 0.5. The side walls have their inner face 2 units from the bot, which blocks the side it
    // would otherwise choose.
    const Case cases[] = {
        // Normal faces course 180: a = +170, +90 gives 100, snapped down to 90.
        {"ahead, slightly right", 10, northWall, {}, 90},
        // 80 + 90 = 170, snapped to 90, which is within atan(1/5) of 80: one quarter further, 0.
        {"close to the snapped course", 80, Vector3{0, 1, 1}, {}, 0},
        // a = -170: the left is free, so -90 gives 260, snapped up to 270.
        {"ahead, slightly left", 350, northWall, {}, 270},
        {"ahead, slightly left, wall on the left", 350, northWall, Vector3{-2.5f, 1, 0}, 90},
        {"ahead, wall on the right", 0, northWall, Vector3{2.5f, 1, 0}, 270},
        {"nothing ahead", 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harvtest::HarvesterWorld world;
        if (c.wall) Wall(world, *c.wall, wide);
        if (c.sideWall) Wall(world, *c.sideWall, {1, 4, 100});
        engine::Physics::SyncTransforms();
        HarvesterMachine& bot = world.MakeHarvester("Bot", false, {0, 0, 0}, c.course);
        float course = c.course;
        // The course is passed by reference. A bot that is not running must leave it alone, or the
        // second call below would start from a wrong value.
        EXPECT_FALSE(bot.CheckBoundCollision(course)); // not running
        bot.Run();
        // The expected courses rest on this range: it sets how far the walls may be and the angle
        // atan(1/5), about 11.3 degrees, of the second case.
        ASSERT_FLOAT_EQ(bot.MaxScanDistance(), 5);
        const bool turned = bot.CheckBoundCollision(course);
        EXPECT_EQ(turned, c.request.has_value());
        EXPECT_FLOAT_EQ(course, c.request.value_or(c.course));
    }
}

TEST(HarvesterLookAheadTest, TheLookAheadAsksTheSteererForTheNewCourse) {
    harvtest::HarvesterWorld world;
    Wall(world, {0, 1, 3.5f}, {100, 4, 1});
    engine::Physics::SyncTransforms();
    HarvesterMachine& bot = world.MakeHarvester("Bot", false, {0, 0, 0}, 10);
    bot.Run();
    // Same wall and course as the first case above, but here the result has to arrive at the
    // Steerer and not in a variable of the caller.
    EXPECT_TRUE(bot.WillHitBounds());
    EXPECT_FLOAT_EQ(bot.m_Steerer->TargetCourse(), 90);
}
