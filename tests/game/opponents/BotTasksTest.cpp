/*
 * Tests the bots' behaviour-tree tasks by ticking small trees by hand on one running harvester.
 * Attach builds a tree from JSON and puts it on the bot; a test then places trucks, walls, crops
 * or sheaves, ticks once, and reads the result from the tick status, the blackboard and the
 * steerer's target course. The bot starts at the origin heading along +Z, so course 0 is straight
 * ahead and 90 is to the right. Further tests cover the errors for unusable tree files and the two
 * shipped trees.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "OpponentsTestWorld.h"
#include "engine/core/Resources.h"
#include "game/opponents/BotTasks.h"
#include "game/opponents/CanSeeSheaf.h"
#include "game/opponents/CollisionData.h"
#include "game/opponents/TreeTicker.h"

using namespace game;
using engine::Vector3;

namespace {

using NodeRef = engine::Ref<engine::Transform>;

class BotTasksTest : public ::testing::Test {
protected:
    // A tree of one task (or more, given as a node) on the running bot; ticked by hand.
    TreeTicker& Attach(const std::string& variables, const std::string& root) {
        // The pieces are pasted into one document, so variables is a list of name and type pairs
        // without outer braces, and may be empty, while root is a complete JSON node. Parameters
        // written as "$Name" refer to the variables declared here.
        asset.emplace(BotTasks::ParseTree(R"({"variables": {)" + variables + R"(}, "root": )" + root + "}",
                                          "test.json"));
        TreeTicker& ticker = bot.gameObject().AddComponent<TreeTicker>();
        ticker.SetTree(*asset);
        return ticker;
    }
    engine::bt::Blackboard& Board(TreeTicker& ticker) { return ticker.GetTree()->GetBlackboard(); }
    // Normalised so that a left turn compares as 270 whether the steerer holds 270 or -90.
    float TargetCourse() const { return engine::math::NormalizeAngle(bot.m_Steerer->TargetCourse()); }

    opptest::World world;
    // Made from world, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    HarvesterMachine& bot = world.MakeRunningHarvester("Bot");
    std::optional<engine::bt::TreeAsset> asset;
};

} // namespace

TEST_F(BotTasksTest, MayCollideFlagsPartsAboutToCrossOurPath) {
    TreeTicker& ticker =
        Attach(R"("Data": "CollisionData", "Sheaf": "Node")", R"({"task": "MayCollide", "params": {
        "Collisions": "$Data", "SelectedSheaf": "$Sheaf", "ScanDistance": 20, "HarmlessDistance": 15,
        "UnconditionalDistance": 0.04, "HarmlessAngle": 10, "ScanSector": 210}})");
    // These point into the blackboard and are read again after later ticks, so the same tree has
    // to stay attached for the whole loop.
    const CollisionData& data = *Board(ticker).Find<CollisionData>("Data");
    NodeRef& selected = *Board(ticker).Find<NodeRef>("Sheaf");
    engine::Transform& sheaf = world.MakeSheaf({0, 0, 30});

    // The bot drives along +Z from the origin; it is in the registry itself and never its own danger.
    struct Case {
        const char* what;
        Vector3 at;
        float course;
        bool danger;
    };
    const Case cases[] = {
        {"left, heading across our path", {-5, 0, 8}, 90, true},
        {"left, heading away", {-5, 0, 8}, 270, false},
        {"right, heading across our path", {5, 0, 8}, 270, true},
        {"right, heading away", {5, 0, 8}, 90, false},
        {"ahead, going our way", {0, 0, 8}, 0, false},
        {"so close that the heading does not matter", {1, 0, 2}, 0, true},
        {"crossing, but beyond the harmless distance", {-12, 0, 12}, 90, false},
        {"crossing, but behind us", {-5, 0, -8}, 90, false},
    };
    // Distance and bearing decide several rows. (-5, 8) is 9.4 away, inside the harmless distance
    // of 15, while (-12, 12) is 17 away: past it, yet still within the scan distance of 20. (-5,
    // -8) lies 148 degrees off the bot's heading, outside the 105 degrees to either side that a
    // sector of 210 gives.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A dangerous row clears the selection, so it is set again for the next one.
        selected = &sheaf;
        TruckPart& truck = world.MakeTruck(c.at, c.course);
        EXPECT_EQ(ticker.GetTree()->Tick(),
                  c.danger ? engine::bt::Status::Success : engine::bt::Status::Failure);
        // This counts what the scan finds before the danger rules apply, so trucks driving away or
        // behind the bot are included.
        EXPECT_EQ(data.AllCollisionCount, 2); // the truck and the bot itself
        EXPECT_EQ(data.DangerCollisionCount, c.danger ? 1 : 0);
        if (c.danger) {
            EXPECT_EQ(data.DangerCollisions[0].Get(), &truck.transform());
        }
        EXPECT_EQ(static_cast<bool>(selected), !c.danger) << "danger drops the sheaf";
        // Without this the next row would find a leftover part, and the count of 2 would no longer
        // hold.
        HarvesterObjSystem::RemoveObject(&truck);
        world.scene->DestroyImmediate(truck.gameObject());
    }
}

TEST_F(BotTasksTest, HarvestTurnActionTakesTheBestAlignedFreeWayThenAWallThenATruck) {
    TreeTicker& ticker = Attach(R"("Data": "CollisionData")", R"({"task": "HarvestTurnAction", "params": {
        "Collisions": "$Data", "ReflectDistanceCheck": 20, "ReflectMask": "Wall Obstacle Truck Harvester"}})");
    CollisionData& data = *Board(ticker).Find<CollisionData>("Data");
    // One danger straight ahead: the way out is straight back, course 180.
    TruckPart& danger = world.MakeTruck({0, 0, 6}, 90);
    // No MayCollide runs in this tree, so its result is filled in by hand: the count says how many
    // entries of the array are in use.
    data.DangerCollisionCount = 1;
    data.DangerCollisions[0] = &danger.transform();

    // The delay between turns is measured on this clock, which the test sets itself before each
    // tick.
    engine::Time::time = 100;
    EXPECT_EQ(ticker.GetTree()->Tick(), engine::bt::Status::Running);
    EXPECT_NEAR(TargetCourse(), 180, 0.01f);

    // Within DelayBetweenTurning of a turn nothing turns, whatever the danger says.
    bot.m_Steerer->SetCourse(0, true);
    engine::Time::time = 100.4;
    // The course was put back to 0 so that a turn would show. This tick comes 0.4 s after the last
    // turn and succeeds without steering.
    EXPECT_EQ(ticker.GetTree()->Tick(), engine::bt::Status::Success);
    EXPECT_NEAR(TargetCourse(), 0, 0.01f);

    // A wall behind: the free ways 36 degrees either side line up best; the first probed wins.
    world.MakeBox("Wall", {0, 1, -10}, {4, 2, 1});
    // The wall blocks 180, which leaves 144 and 216 equally close to it. A way 36 degrees off is
    // already about 7 m to the side by z = -10, so it misses the 4 m wide box.
    engine::Time::time = 101;
    ticker.GetTree()->Tick();
    EXPECT_NEAR(TargetCourse(), 216, 0.01f);

    // Walled in all round, with a truck in the way out: a wall direction beats the truck's.
    world.MakeBox("Wall", {0, 1, 11}, {24, 2, 1});
    world.MakeBox("Wall", {0, 1, -11}, {24, 2, 1});
    world.MakeBox("Wall", {11, 1, 0}, {1, 2, 24});
    world.MakeBox("Wall", {-11, 1, 0}, {1, 2, 24});
    world.MakeTruck({0, 0, -8}, 90);
    // The last answer was 216 too, so the course goes back to 0 to show that the next tick really
    // sets it.
    bot.m_Steerer->SetCourse(0, true);
    // Straight back now meets the truck at 8 m, before any wall. Although 180 lines up best, it
    // loses to 216, which ends at a wall.
    engine::Time::time = 102;
    ticker.GetTree()->Tick();
    EXPECT_NEAR(TargetCourse(), 216, 0.01f);

    // The array still holds the old truck; a count of 0 is enough to make the task ignore it.
    data.DangerCollisionCount = 0;
    engine::Time::time = 103;
    EXPECT_EQ(ticker.GetTree()->Tick(), engine::bt::Status::Failure) << "nothing to turn from";
}

TEST_F(BotTasksTest, SheafSectorsIncludeTheirBordersAndRange) {
    const Vector3 up = engine::math::Up, o{0};
    struct Case {
        const char* what;
        Vector3 target, left, right;
        float radius;
        bool inside;
    };
    const Case cases[] = {
        {"on the left border", {0, 0, 3}, {0, 0, 1}, {1, 0, 0}, 5, true},
        {"on the right border", {3, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5, true},
        {"exactly the radius away", {0, 0, 5}, {0, 0, 1}, {1, 0, 0}, 5, true},
        {"beyond the radius", {0, 0, 5.01f}, {0, 0, 1}, {1, 0, 0}, 5, false},
        {"outside the half-sector", {-1, 0, 1}, {0, 0, 1}, {1, 0, 0}, 5, false},
        {"the right half of a full circle reaches straight back", {0, 0, -3}, {0, 0, 1}, {0, 0, -1}, 5, true},
        {"a zero radius holds nothing", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sector runs clockwise, seen from above, from the left border to the right one. With
        // borders along +Z and +X, (-1, 0, 1) lies 45 degrees outside the left border. The radius
        // itself still counts, so 5 is in and 5.01 is out, but a radius of 0 rejects even a target
        // at the origin.
        EXPECT_EQ(CanSeeSheaf::InSector(c.target, c.left, c.right, up, c.radius, o), c.inside);
    }
}

TEST_F(BotTasksTest, CanSeeSheafPrefersANearTargetAheadToANearerOneAside) {
    struct Case {
        const char* what;
        float nearRange;
        std::vector<Vector3> sheaves;
        int expected; // index into sheaves, -1 for none
        int gathered = -1;
    };
    // The near sector: 90 degrees wide, 10 ahead; the wide one: the full circle, 5 round.
    const Case cases[] = {
        {"near ahead beats a nearer one behind", 10, {{3, 0, -3}, {0, 0, 9}}, 1},
        {"the nearest of two near ones", 10, {{0, 0, 9}, {1, 0, 6}}, 1},
        {"straight behind is in the full circle", 10, {{0, 0, -4}}, 0},
        {"without a near range only wide targets count", 0, {{0, 0, 4.5f}, {3, 0, -3}}, 1},
        {"too far for both", 10, {{0, 0, 11}, {0, 0, -6}}, -1},
        {"a gathered sheaf is no target", 10, {{0, 0, 9}, {0, 0, -4}}, 1, 0},
    };
    // Being in the near sector counts for more than being close. In the first row the sheaf behind
    // is 4.2 away and the one ahead is 9 away, yet the one ahead wins. With a near range of 0 both
    // sheaves of the fourth row compete in the full circle, where 4.2 beats 4.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sheaves of earlier rows must not linger: the one at (1, 0, 6) from the second row would
        // still be in the near sector and win over the one straight behind in the third.
        world.sheaves->Reset();
        std::vector<engine::Transform*> sheaves;
        for (const Vector3& p : c.sheaves) sheaves.push_back(&world.MakeSheaf(p));
        if (c.gathered >= 0)
            sheaves[static_cast<std::size_t>(c.gathered)]->GetComponent<HarvestResource>()->Decommission();
        TreeTicker& ticker =
            Attach(R"("Sheaf": "Node")", R"({"task": "CanSeeSheaf", "params": {"SelectedSheaf": "$Sheaf",
            "HighPriorityFOV": 90, "HighPriorityRange": )" +
                                             std::to_string(c.nearRange) +
                                             R"(, "LowProprityFOV": 360, "LowPriorityRange": 5}})");
        EXPECT_EQ(ticker.GetTree()->Tick(),
                  c.expected >= 0 ? engine::bt::Status::Success : engine::bt::Status::Failure);
        const NodeRef& selected = *Board(ticker).Find<NodeRef>("Sheaf");
        // The pointers were stored in the order of c.sheaves, so the expected index picks the
        // matching sheaf.
        EXPECT_EQ(selected.Get(), c.expected >= 0 ? sheaves[static_cast<std::size_t>(c.expected)] : nullptr);
        // The next row attaches a new ticker to the same bot, so this one has to go first.
        world.scene->DestroyImmediate(ticker);
    }
}

TEST_F(BotTasksTest, ChaseSheafSteersAtTheSelectionAndLetsGoOnceItIsGone) {
    TreeTicker& ticker = Attach(R"("Sheaf": "Node", "Course": "float")", R"({"type": "Sequence", "children": [
        {"task": "CanSeeSheaf", "params": {"SelectedSheaf": "$Sheaf", "HighPriorityRange": 0, "LowPriorityRange": 20}},
        {"task": "ChaseSheaf", "params": {"SelectedSheaf": "$Sheaf", "TargetCourse": "$Course"}}]})");
    const NodeRef& selected = *Board(ticker).Find<NodeRef>("Sheaf");
    const float& course = *Board(ticker).Find<float>("Course");

    engine::Transform& right = world.MakeSheaf({10, 0, 0});
    // The search finds the sheaf 10 m to the right and succeeds, so the sequence goes on to the
    // chase within the same tick. The chase then reports Running and holds the sequence there.
    EXPECT_EQ(ticker.GetTree()->Tick(), engine::bt::Status::Running);
    EXPECT_EQ(selected.Get(), &right);
    EXPECT_NEAR(course, 90, 0.01f);
    EXPECT_NEAR(TargetCourse(), 90, 0.01f);

    // Someone else gathers it; the next nearest is taken on the following tick.
    engine::Transform& left = world.MakeSheaf({-15, 0, 0});
    right.GetComponent<HarvestResource>()->Decommission();
    // This tick resumes the chase and does not search again, or left would be selected already.
    // The chase finds its sheaf gathered and empties the selection.
    ticker.GetTree()->Tick();
    EXPECT_FALSE(selected);
    // Now the sequence starts over with the search, which finds left 15 m away, inside the range
    // of 20.
    ticker.GetTree()->Tick();
    EXPECT_EQ(selected.Get(), &left);
    EXPECT_NEAR(engine::math::NormalizeAngle(course), 270, 0.01f);
    EXPECT_NEAR(TargetCourse(), 270, 0.01f);
}

TEST_F(BotTasksTest, TreeFilesThatCannotBeUsedStopStartUpNamingTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"root": {"type": "Sequence", "children": [{"task": "HarvestHitBounds"}, {"task": "Nope"}]}})",
         R"(bad.json: /root/children/1: unknown task "Nope")"},
        {R"({"root": {"task": "HarvestTurnAction", "params": {"ReflectMask": "Wall Lava"}}})",
         R"(bad.json: /root/params/ReflectMask: parameter "ReflectMask" expects LayerMask: unknown layer "Lava")"},
        {R"({"root": {"task": "MayCollide", "params": {"ActiveLogic": "Sleeping"}}})",
         R"(bad.json: /root/params/ActiveLogic)"},
        {R"({"root": {"task": "ChaseSheaf", "params": {"SelectedSheaf": "$Missing"}}})",
         R"(bad.json: /root/params/SelectedSheaf: parameter "SelectedSheaf" names unknown variable "$Missing")"},
    };
    // The slash path in a message leads to the faulty entry: /root/children/1 is the second child,
    // as counting starts at 0. The expected text is looked for anywhere in the message, so the
    // third row fixes the place of the error but not its wording.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            BotTasks::ParseTree(c.text, "bad.json");
            // Reached when nothing was thrown; without it a bad tree that is accepted would pass
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(BotTasks::LoadTree("ai/missing.json"), engine::AssetError);
}

TEST_F(BotTasksTest, TheShippedTreesLoadAndRunOnAHarvester) {
    // Opened before the trees load, so errors logged during loading count in the check at the end
    // as well.
    engine::LogCapture log;
    // The two harvesters stand 100 m apart, with a sheaf 12 m ahead of each, so a harvester's own
    // sheaf is by far the nearer one.
    float x = 100;
    for (std::string_view path : {BotTasks::kBotTree, BotTasks::kAutopilotTree}) {
        SCOPED_TRACE(path);
        engine::bt::TreeAsset tree = BotTasks::LoadTree(path);
        HarvesterMachine& h = world.MakeRunningHarvester(std::string(path), {x, 0, 0});
        TreeTicker& ticker = h.gameObject().AddComponent<TreeTicker>();
        ticker.SetTree(tree);
        world.MakeSheaf({x, 0, 12});
        x += 100;
        EXPECT_EQ(ticker.GetTree()->Tick(), engine::bt::Status::Running);
        // The tree reaches its harvester through this variable, so it has to hold the object that
        // the ticker was added to.
        EXPECT_EQ(Board(ticker).Find<engine::Ref<engine::GameObject>>(TreeTicker::kSelfVariable)->Get(),
                  &h.gameObject());
        // The bots pick a sheaf straight ahead to chase; the autopilot hunts it like a crop.
        if (path == BotTasks::kBotTree) {
            const NodeRef* selected = Board(ticker).Find<NodeRef>("SelectedSheaf");
            ASSERT_NE(selected, nullptr);
            EXPECT_TRUE(*selected) << "a sheaf straight ahead is chased";
        } else {
            EXPECT_NEAR(engine::math::NormalizeAngle(h.m_Steerer->TargetCourse()), 0, 0.01f);
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BotTasksTest, HuntCropsHeadsForCropsAndNotIntoWallsOrChains) {
    TreeTicker& ticker = Attach("", R"({"task": "HuntCrops", "params": {"CropMask": "Plant Sheaf",
        "WallMask": "Wall Obstacle", "ChainMask": "Truck Harvester", "CropRange": 40, "WallClearance": 14,
        "WallRange": 60, "OpenWeight": 0.4, "ChainClearance": 20, "TurnCost": 0.3, "Keep": 0}})");
    // Places a patch of nine trigger spheres, a metre apart, around the centre. The sync at the
    // end lets physics see their positions before the next tick.
    auto crops = [this](Vector3 centre) {
        for (int x = -1; x <= 1; ++x)
            for (int z = -1; z <= 1; ++z) {
                auto& plant = world.scene->CreateGameObject("Plant");
                plant.SetLayer(GameLayers::Layer(GameLayers::Plant));
                plant.transform().SetPosition(centre + Vector3(x, 0, z));
                auto& sphere = plant.AddComponent<engine::SphereCollider>();
                sphere.SetIsTrigger(true);
                sphere.SetCenter({0, 0.5f, 0});
            }
        engine::Physics::SyncTransforms();
    };
    // Turning back to 0 first gives every call the same start, so results differ by what was added
    // to the scene and not by the last turn taken.
    auto heading = [&] {
        bot.m_Steerer->SetCourse(0, true);
        EXPECT_EQ(ticker.GetTree()->Tick(), engine::bt::Status::Running);
        return TargetCourse();
    };

    // The order of these steps matters, as the scene keeps what was placed before. The crops on
    // the right lose to those ahead, which need no turn. They win again once the truck 10 m ahead
    // is inside the chain clearance of 20, and lose to the wall at x = 12, which is inside the
    // wall clearance of 14.
    EXPECT_NEAR(heading(), 0, 0.01f) << "nothing anywhere: straight on";
    crops({15, 0, 0});
    EXPECT_NEAR(heading(), 90, 0.01f) << "crops to the right";
    crops({0, 0, 15});
    EXPECT_NEAR(heading(), 0, 0.01f) << "crops ahead cost no turn";
    world.MakeTruck({0, 0, 10}, 90);
    EXPECT_NEAR(heading(), 90, 0.01f) << "a chain in the way rules ahead out";
    world.MakeBox("Wall", {12, 1, 0}, {1, 2, 40});
    const float course = heading();
    // Courses above 180 point to the left half. The exact one depends on how the weights balance,
    // so just the side is checked.
    EXPECT_GT(course, 180) << "walled in on the right, chain ahead: left it is";
}

// With a traffic horizon the hunter follows its own turn into each direction against the other
// harvesters driving straight on: crops straight ahead are given up for a way that does not meet a
// harvester about to cross there, and taken when that one drives away or nothing is foreseen.
TEST_F(BotTasksTest, HuntCropsWithATrafficHorizonKeepsOutOfAnotherHarvestersWay) {
    for (int z = 14; z <= 16; ++z) {
        auto& plant = world.scene->CreateGameObject("Plant");
        plant.SetLayer(GameLayers::Layer(GameLayers::Plant));
        plant.transform().SetPosition({0, 0, static_cast<float>(z)});
        auto& sphere = plant.AddComponent<engine::SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetCenter({0, 0.5f, 0});
    }
    // What the other harvester does, the hunter's horizon, and whether it keeps to the crops ahead.
    const std::tuple<const char*, float, float, bool> cases[] = {
        {"it crosses where we would be", 1.5f, 90, false},
        {"it drives away from our path", 1.5f, 270, true},
        {"nothing foreseen", 0.0f, 90, true},
        // A horizon far beyond sense is foreseen only as far as the longest one (and ends).
        {"an endless horizon, nobody in the way", 1e12f, 270, true},
    };
    for (const auto& [what, horizon, otherCourse, straightOn] : cases) {
        SCOPED_TRACE(what);
        // to_string writes fixed notation, so even 1e12f goes into the JSON as plain digits
        // without an exponent.
        TreeTicker& ticker = Attach("", R"({"task": "HuntCrops", "params": {"CropMask": "Plant Sheaf",
            "WallMask": "Wall Obstacle", "ChainMask": "Truck Harvester", "CropRange": 40, "TurnCost": 0.3,
            "Keep": 0, "TrafficClearance": 4, "TrafficRange": 90, "TrafficHorizon": )" +
                                            std::to_string(horizon) + "}}");
        // As fast as the bot and as far from the crossing, a second away: they would meet there,
        // and a turn begun now still gets the bot out of the way.
        const float meet = bot.Speed() * 1.0f;
        // With a course of 90 both harvesters reach (0, 0, meet) after 1 s, inside the horizon of
        // 1.5 s. With 270 the distance between them grows from the start.
        HarvesterMachine& other = world.MakeRunningHarvester("Other", {-meet, 0, meet}, otherCourse);
        engine::Physics::SyncTransforms();
        bot.m_Steerer->SetCourse(0, true);
        EXPECT_EQ(ticker.GetTree()->Tick(), engine::bt::Status::Running);
        // Dodging to either side will do, so the size of the turn is checked and not its
        // direction: courses of 350 and 10 both count as 10 degrees off.
        if (straightOn)
            EXPECT_NEAR(TargetCourse(), 0, 0.01f);
        else
            EXPECT_GT(std::fabs(engine::math::DeltaAngle(TargetCourse(), 0)), 1.0f);
        // The other harvester has to leave the registry as well as the scene, or the next row
        // would still meet it as traffic.
        HarvesterObjSystem::RemoveObject(&other);
        world.scene->DestroyImmediate(other.gameObject());
        world.scene->DestroyImmediate(ticker);
    }
}
