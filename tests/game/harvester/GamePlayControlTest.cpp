/*
 * Follows a swipe from the touch to the course the harvester is told to take. GameInput turns the
 * touch into a reading, GamePlayControl adds the swipe's screen heading to the camera's heading
 * and limits the turn, and the Steerer receives the result as its target course. The fixture wires
 * these three to a test harvester whose running flag can be switched by hand. Aim has to come
 * before Swipe, because both the camera heading and the current course enter the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SwipeFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/harvester/GameInput.h"
#include "game/harvester/GamePlayControl.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/Steerer.h"
#include "game/harvester/SteeringTestHarvester.h"
#include "game/records/Hub.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

// A swipe held for 5 frames gives one Long reading, 1 frame a Short one.
class GamePlayControlTest : public swipetest::SwipeTest {
protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        SwipeTest::SetUp();
        // The limit for a Short reading, fixed here because the expected courses of the flicks
        // depend on it: 0 + 5 = 5, 0 - 5 = 355, 100 - 5 = 95.
        config.Controls.ShortAngle = 5;

        input = &scene.CreateGameObject("Input").AddComponent<GameInput>();
        input->m_InputEnabled = true;
        auto& p = scene.CreateGameObject("Player");
        player = &p.AddComponent<HarvesterMachine>();
        harvester = &p.AddComponent<steeringtest::TestHarvester>();
        steerer = &p.AddComponent<Steerer>();
        steerer->_controlledByPlayer = true;
        steerer->SetHarvester(harvester);
        compass = &scene.CreateGameObject("Compass");
        control = &scene.CreateGameObject("Control").AddComponent<GamePlayControl>();
        control->input = input;
        control->player = player;
        control->m_DebugCompas = compass;
        Frame(false, kStart);
    }
    // multiTouchEnabled is a static of Application, so resetting before and after keeps one test's
    // value from reaching the next.
    void TearDown() override {
        SwipeTest::TearDown();
        engine::Application::ResetForTests();
    }
    // The camera looks along `camFwd`, the harvester drives on `course`.
    void Aim(const Vector3& camFwd, float course) {
        Hub::CameraFwdChanged.Fire(camFwd);
        steerer->SetCourse(course, true);
        // A frame without a touch, so the swipe that follows begins as a new press.
        Frame(false, kStart);
    }

    GameInput* input = nullptr;
    HarvesterMachine* player = nullptr;
    steeringtest::TestHarvester* harvester = nullptr;
    Steerer* steerer = nullptr;
    engine::GameObject* compass = nullptr;
    GamePlayControl* control = nullptr;
};

} // namespace

TEST_F(GamePlayControlTest, ASwipeAimsTheHarvesterRelativeToTheCamera) {
    const Vector3 north(0, 0, 1), east(1, 0, 0), westAndUp(-1, 0.5f, 0);
    struct Case {
        Vector3 cam;
        float course;
        Vector2 offset;
        int frames;
        float target;
    };
    // Target = course + limited turn, wrapped into 0 to 360. On course 30 a swipe down reads as
    // 180, which is 150 away and is cut to 90, giving 120. Facing east, a swipe right reads as 90
    // + 90 = 180. In the last case heading 0 lies 100 to the left of course 100, and the flick's
    // limit leaves 100 - 5 = 95.
    const Case cases[] = {
        {north, 0, {125, 0}, 5, 90},
        {north, 0, {88.388348f, 88.388348f}, 5, 45}, // full deflection up and right
        {north, 0, {62.5f, 0}, 5, 45},               // half deflection, half the turn
        {north, 0, {-125, 0}, 5, 270},
        {north, 30, {0, -125}, 5, 120}, // 150° off: at most 90° per reading
        {east, 90, {0, 125}, 5, 90},    // screen up is the camera's heading
        {east, 90, {125, 0}, 5, 180},
        {westAndUp, 0, {0, 125}, 5, 270}, // the camera's pitch does not count
        {north, 0, {125, 0}, 1, 5},       // a flick turns at most ShortAngle
        {north, 0, {-125, 0}, 1, 355},
        {north, 100, {0, 10}, 1, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "course " << c.course << " swipe " << c.offset.x << ", "
                                        << c.offset.y << " frames " << c.frames);
        Aim(c.cam, c.course);
        Swipe(c.frames, c.offset);
        EXPECT_NEAR(steerer->TargetCourse(), c.target, 1e-3);
    }
}

// A turn of exactly 180 has no shorter side, so its sign is left open: +90 ends on course 90 and
// -90 on 270, and both are accepted.
TEST_F(GamePlayControlTest, SwipingStraightBackTurnsAQuarterEitherWay) {
    Aim({0, 0, 1}, 0);
    Swipe(5, {0, -125});
    EXPECT_NEAR(std::fabs(control->m_DeltaAngle), 90, 1e-3);
    const float target = steerer->TargetCourse();
    EXPECT_TRUE(std::fabs(target - 90) < 1e-3 || std::fabs(target - 270) < 1e-3) << target;
}

TEST_F(GamePlayControlTest, AStoppedHarvesterTakesNoTurns) {
    Aim({0, 0, 1}, 0);
    harvester->running = false;
    Swipe(5, {125, 0});
    EXPECT_EQ(steerer->TargetCourse(), 0);
    EXPECT_EQ(control->m_ResultAngle, 90); // the swipe was still read
}

TEST_F(GamePlayControlTest, TheMenuHidesThePlayerAndTheMatchShowsIt) {
    EXPECT_FALSE(compass->activeSelf());
    EXPECT_FALSE(engine::Application::multiTouchEnabled);
    Hub::MainMenuEntered.Fire();
    // The control sits on an object of its own, so hiding the player does not deactivate it and it
    // can still hear GameStarted.
    EXPECT_FALSE(player->gameObject().activeSelf());
    Hub::GameStarted.Fire();
    EXPECT_TRUE(player->gameObject().activeSelf());
}

// Headings count clockwise from screen up and stay within 0 to 360, so left is 270 and not -90.
// Length plays no part: (0.2, 0) reads 90 just as (1, 0) does. For (1, 2) the heading is atan(1 /
// 2) = 26.5651.
TEST(GamePlayControlHeadingTest, SwipeDirectionsReadAsCourses) {
    struct Case {
        Vector2 axis;
        float heading;
    };
    const Case cases[] = {
        {{0, 1}, 0},    {{1, 0}, 90},    {{0, -1}, 180}, {{-1, 0}, 270},  {{1, 1}, 45},
        {{1, -1}, 135}, {{-1, -1}, 225}, {{-1, 1}, 315}, {{0.2f, 0}, 90}, {{0, 0.3f}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GamePlayControl::ScreenHeading(c.axis), c.heading) << c.axis.x << ", " << c.axis.y;
    EXPECT_NEAR(GamePlayControl::ScreenHeading({1, 2}), 26.5651f, 1e-4);
}
