/*
 * Exercises how a Steerer accepts a requested course and turns towards it. Requests set a target
 * course, and each UpdateCourse call refreshes the allowed range from the nearby walls and moves
 * the raw course towards the target, with a different turning rule for the player and for bots.
 * The raw course may leave 0 to 360, while Course is its normalised form and drives the
 * transform's yaw. The tests call UpdateCourse by hand and set the global engine::Time::deltaTime,
 * so each step has an exact expected result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/field/EWallSide.h"
#include "game/harvester/Steerer.h"
#include "game/harvester/SteeringTestHarvester.h"
#include "game/records/GameConfig.h"

using namespace game;
using engine::Vector3;
using steeringtest::TestHarvester;

namespace {

class SteererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Run draws the radius between these two, so equal bounds make it exactly 1. They have to
        // be set before Run, which keeps the drawn value.
        config.Controls.MinTurnRadius = config.Controls.MaxTurnRadius = 1;
        auto& go = scene.CreateGameObject("Harvester");
        harvester = &go.AddComponent<TestHarvester>();
        steerer = &go.AddComponent<Steerer>();
        steerer->SetHarvester(harvester);
        steerer->Run();
        // Subscribed after Run, so the course that Run itself sets is not recorded. X2 carries the
        // new target.
        steerer->Bind(
            steerer->TargetCourseChanged.Subscribe([this](const auto& v) { fired.push_back(v.X2); }));
    }
    // The frame time is process-wide and would otherwise leak into the next test.
    void TearDown() override { engine::Time::Reset(); }

    // Puts walls on `side` and lets one frame step set the allowed range from them.
    void WallsOn(EWallSide side) {
        CloseWalls& w = harvester->walls;
        w.Clear();
        const Vector3 p(0);
        switch (side) {
        case EWallSide::Top:
            w.ForwardWall = p;
            break;
        case EWallSide::Right:
            w.RightWall = p;
            break;
        case EWallSide::Bottom:
            w.BackwardWall = p;
            break;
        case EWallSide::Left:
            w.LeftWall = p;
            break;
        case EWallSide::TopLeft:
            w.LeftWall = w.ForwardWall = p;
            break;
        case EWallSide::TopRight:
            w.RightWall = w.ForwardWall = p;
            break;
        case EWallSide::BtmLeft:
            w.LeftWall = w.BackwardWall = p;
            break;
        case EWallSide::BtmRight:
            w.RightWall = w.BackwardWall = p;
            break;
        default:
            break;
        }
        // Guards the switch above: the chosen walls must map back to the requested side, or the
        // case would test another range.
        ASSERT_EQ(w.HasAny() ? w.ToEWallSide() : EWallSide::Unknown, side);
        steerer->UpdateCourse();
    }
    // Places the harvester on `course` with `target` to turn to.
    void Heading(float course, float target) {
        // The forced course also overwrites the target, so the real target has to be set second.
        steerer->SetCourse(course, true);
        steerer->SetTargetCourse(target);
    }
    float Yaw() const { return steerer->transform().eulerAngles().y; }

    GameConfig config;
    engine::Scene scene;
    TestHarvester* harvester = nullptr;
    Steerer* steerer = nullptr;
    std::vector<float> fired;
};

} // namespace

// Both ends of a range are allowed, and a minimum above the maximum wraps through 0: with a wall
// on the right, 180 to 0 accepts -30 (330) but not 90. A corner keeps what its two walls share, so
// Top (90 to 270) and Left (0 to 180) leave 90 to 180.
TEST_F(SteererTest, NearbyWallsLeaveOnlyCoursesThatLeadAway) {
    struct Case {
        EWallSide side;
        float min, max;
        float requested;
        bool accepted;
    };
    const Case cases[] = {
        {EWallSide::Unknown, 0, 360, 123, true},    {EWallSide::Unknown, 0, 360, -30, true},
        {EWallSide::Top, 90, 270, 90, true},        {EWallSide::Top, 90, 270, 89, false},
        {EWallSide::Top, 90, 270, 270, true},       {EWallSide::Top, 90, 270, 271, false},
        {EWallSide::Right, 180, 0, 90, false},      {EWallSide::Right, 180, 0, 0, true},
        {EWallSide::Right, 180, 0, 360, true},      {EWallSide::Right, 180, 0, -30, true},
        {EWallSide::Right, 180, 0, 179, false},     {EWallSide::Bottom, 270, 90, 0, true},
        {EWallSide::Bottom, 270, 90, 180, false},   {EWallSide::Bottom, 270, 90, 450, true},
        {EWallSide::Left, 0, 180, 200, false},      {EWallSide::Left, 0, 180, 180, true},
        {EWallSide::TopLeft, 90, 180, 135, true},   {EWallSide::TopLeft, 90, 180, 45, false},
        {EWallSide::TopRight, 180, 270, 225, true}, {EWallSide::TopRight, 180, 270, 300, false},
        {EWallSide::BtmLeft, 0, 90, 45, true},      {EWallSide::BtmLeft, 0, 90, 91, false},
        {EWallSide::BtmRight, 270, 0, 315, true},   {EWallSide::BtmRight, 270, 0, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << static_cast<int>(c.side) << " course " << c.requested);
        WallsOn(c.side);
        EXPECT_EQ(steerer->MinAllowedCourse(), c.min);
        EXPECT_EQ(steerer->MaxAllowedCourse(), c.max);
        EXPECT_EQ(steerer->HasRestrictions(), c.side != EWallSide::Unknown);
        const float normalised = Steerer::NormalizeCourse(c.requested);
        EXPECT_EQ(steerer->IsCourseAllowed(normalised), c.accepted);
        // Seeds a target that no case requests, so a refused course is recognised by 45.5 still
        // being there.
        steerer->SetTargetCourse(45.5f); // in no range's edge
        steerer->SetCourse(c.requested, false);
        EXPECT_EQ(steerer->TargetCourse(), c.accepted ? normalised : 45.5f);
    }
    EXPECT_EQ(Steerer::NormalizeCourse(-30), 330);
    // A target taken earlier stays when the range later excludes it.
    WallsOn(EWallSide::Unknown);
    steerer->SetCourse(90, false);
    WallsOn(EWallSide::Right);
    EXPECT_EQ(steerer->TargetCourse(), 90);
}

TEST_F(SteererTest, RequestingTheCurrentTargetChangesNothingButAForcedCourseSnaps) {
    Heading(10, 10);
    fired.clear();
    steerer->SetCourse(10, false);
    EXPECT_TRUE(fired.empty());

    WallsOn(EWallSide::Right); // a forced course ignores the walls
    steerer->SetCourse(-90, true);
    // The course is normalised before it is stored and announced, so -90 is reported once, as 270.
    EXPECT_EQ(fired, std::vector<float>{270});
    EXPECT_EQ(steerer->Course(), 270);
    EXPECT_EQ(steerer->RawCourse(), 270);
    EXPECT_NEAR(Yaw(), 270, 1e-3);

    engine::LogCapture log;
    // Forced or not, a course that is not finite is dropped with one warning each. Once stored, a
    // NaN would spread through every later turn.
    steerer->SetCourse(std::numeric_limits<float>::quiet_NaN(), true);
    steerer->SetCourse(std::numeric_limits<float>::infinity(), false);
    EXPECT_EQ(steerer->TargetCourse(), 270);
    EXPECT_EQ(steerer->Course(), 270);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(SteererTest, ThePlayerClosesAShareOfTheRemainingAngleEachFrame) {
    steerer->_controlledByPlayer = true;
    // The cases below rely on a turn speed of 1, where the share closed in a frame equals
    // deltaTime. From 5 to 300 the short way is -65, a quarter of it is -16.25, and the raw course
    // ends at -11.25.
    ASSERT_FLOAT_EQ(steerer->MaxTurnSpeed(), 1.0f);
    struct Case {
        float raw, target, dt;
        float newRaw, newCourse;
    };
    const Case cases[] = {
        {0, 80, 0.25f, 20, 20},
        {350, 10, 0.25f, 355, 355},        // the short way, through 0
        {5, 300, 0.25f, -11.25f, 348.75f}, // below 0 the raw course keeps its sign
        {30, 200, 1.5f, 200, 200},         // a share of 1 or more lands on the target
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " -> " << c.target);
        Heading(c.raw, c.target);
        engine::Time::deltaTime = c.dt;
        steerer->UpdateCourse();
        EXPECT_FLOAT_EQ(steerer->RawCourse(), c.newRaw);
        EXPECT_FLOAT_EQ(steerer->Course(), c.newCourse);
        EXPECT_NEAR(Yaw(), c.newCourse, 1e-3);
    }
}

TEST_F(SteererTest, BotsTurnAtAConstantRate) {
    steerer->_extraTurningSpeed = 10; // 10° per second of turn speed 1
    engine::Time::deltaTime = 0.5f;
    Heading(0, 90);
    steerer->UpdateCourse();
    EXPECT_FLOAT_EQ(steerer->Course(), 5);
    steerer->UpdateCourse();
    EXPECT_FLOAT_EQ(steerer->Course(), 10);

    struct Case {
        float raw, target, newRaw;
    };
    // Each step is 10 * 1 * 0.5 = 5 degrees. From 100, a target of 279.5 lies 179.5 ahead and
    // gives 105, while 280.5 is nearer backwards, by 179.5, and gives 95.
    const Case cases[] = {
        {87, 90, 90},       // within one step: exactly on the target
        {358, 2, 2},        // the same through 0
        {2, 300, -3},       // backwards through 0, raw course negative
        {100, 279.5f, 105}, // nearly opposite: the short way round
        {100, 280.5f, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " -> " << c.target);
        Heading(c.raw, c.target);
        steerer->UpdateCourse();
        EXPECT_FLOAT_EQ(steerer->RawCourse(), c.newRaw);
        EXPECT_FLOAT_EQ(steerer->Course(), Steerer::NormalizeCourse(c.newRaw));
    }
}

TEST_F(SteererTest, NothingTurnsWhileTheHarvesterIsNotRunning) {
    // The walls go up while the harvester still runs, because WallsOn needs a working UpdateCourse
    // to set the range.
    WallsOn(EWallSide::Top);
    Heading(0, 180);
    harvester->running = false;
    engine::Time::deltaTime = 1;
    steerer->UpdateCourse();
    EXPECT_EQ(steerer->Course(), 0);
    EXPECT_TRUE(steerer->HasRestrictions()); // the range is frozen too
}

TEST_F(SteererTest, TurnSpeedFollowsSpeedAndTheRadiusDrawnAtRun) {
    // This is 4 pi. Turn speed is speed over the circumference of the turning circle, so radius 1
    // gives 4 pi / 2 pi = 2 and radius 4 gives 0.5.
    harvester->speed = 12.566371f;
    EXPECT_FLOAT_EQ(steerer->MaxTurnSpeed(), 2.0f);
    config.Controls.MinTurnRadius = config.Controls.MaxTurnRadius = 4;
    EXPECT_FLOAT_EQ(steerer->MaxTurnSpeed(), 2.0f); // cached until the next Run
    steerer->Run();
    EXPECT_EQ(steerer->MinTurnRadius(), 4);
    EXPECT_FLOAT_EQ(steerer->MaxTurnSpeed(), 0.5f); // same speed, new radius

    config.Controls.MinTurnRadius = 2;
    config.Controls.MaxTurnRadius = 3;
    engine::Random::InitState(7);
    for (int i = 0; i < 20; ++i) {
        steerer->Run();
        EXPECT_GE(steerer->MinTurnRadius(), 2);
        EXPECT_LE(steerer->MinTurnRadius(), 3);
    }

    engine::LogCapture log;
    // A zero radius would divide by zero, so Run falls back to 1 and logs a warning.
    config.Controls.MinTurnRadius = config.Controls.MaxTurnRadius = 0;
    steerer->Run();
    EXPECT_EQ(steerer->MinTurnRadius(), 1);
    EXPECT_TRUE(std::isfinite(steerer->MaxTurnSpeed()));
    EXPECT_TRUE(log.Contains("Steerer:: (Harvester) turn radius 0 is not positive"));
}

TEST_F(SteererTest, RunTakesTheCourseFromTheHarvestersYaw) {
    steerer->SetCourse(30, true);
    steerer->transform().SetLocalRotation(engine::math::Euler(0, -60, 0));
    fired.clear();
    steerer->Run();
    EXPECT_NEAR(steerer->TargetCourse(), 300, 1e-3);
    EXPECT_NEAR(steerer->RawCourse(), 300, 1e-3);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(steerer->Course(), 30); // left to the spawn placement that set it
}

TEST_F(SteererTest, DirectionsAndWaypointsAimFromTheCurrentHeading) {
    struct Case {
        float course;
        Vector3 direction;
        float target;
    };
    // The target is the current course plus the signed short angle to the direction. From 300 to
    // 100 that is +160, hence 460; from 10 to 350 it is -20, hence -10.
    const Case cases[] = {
        {90, {0, 0, 1}, 0},
        {90, {0, 0, -1}, 180},
        {10, engine::math::CourseToDirection(350), -10},  // neither normalised
        {300, engine::math::CourseToDirection(100), 460}, // nor checked against walls
    };
    WallsOn(EWallSide::Top);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.course);
        steerer->SetCourse(c.course, true);
        steerer->SetTargetDirection(c.direction);
        EXPECT_NEAR(steerer->TargetCourse(), c.target, 1e-3);
    }
    steerer->SetCourse(0, true);
    // Away from the origin, the waypoint's offset matters: (10, 0, 0) is course 90, whereas the
    // bare waypoint position would give about 72.
    steerer->transform().SetPosition({5, 0, 5});
    steerer->SetWaypoint({15, 0, 5});
    EXPECT_NEAR(steerer->TargetCourse(), 90, 1e-3);
}
