/*
 * Checks a camera that follows the player's harvester, zooms out as its trail of trucks grows, and
 * freezes with a narrower view while the skin screen is open. Trucks are added to the trail and
 * announced by the harvester's gathering event, which sets a zoom target that the following frames
 * approach. Match starts and the skin screen arrive as hub events. The curves are plain lines, so
 * expected distances and heights can be worked out from the zoom.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/harvester/HarvesterTestWorld.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/SkinCamera.h"
#include "game/records/Hub.h"

using namespace game;
using engine::Vector3;

namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    CameraControllerTest() {
        auto& object = world.scene->CreateGameObject("Camera");
        // Kept inactive until the controller has its machine and curves, so that activation finds
        // them complete.
        object.SetActive(false);
        camera = &object.AddComponent<engine::Camera>();
        skin = &object.AddComponent<SkinCamera>();
        controller = &object.AddComponent<CameraController>();
        controller->machine = &player;
        controller->behindDirectionVector = {0, 0, 1};
        // Distance is 10 + 20 × zoom and height 20 + 40 × zoom. The resting zoom of 0.3 therefore
        // gives 16 and 32, and the ceiling of 0.8 gives a distance of 26.
        controller->distanceCurve = AnimationCurve::Linear(0, 10, 1, 30);
        controller->heightCurve = AnimationCurve::Linear(0, 20, 1, 60);
        object.SetActive(true);
        // The trucks pile up behind a harvester that never drives: keep them from running it over.
        player.m_Collider->SetEnabled(false);
    }

    // One more truck behind the player, announced as gathering does it.
    void AddTruck() {
        // The trail grows before the event fires, so a listener that counts trucks sees the new
        // one.
        player.SpawnTrail(world.kindA.get());
        player.ResourceGathered.Fire(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }

    // Must stay ahead of player, whose initializer uses it: members are built in the order of
    // their declaration.
    harvtest::HarvesterWorld world;
    HarvesterMachine& player = world.MakeHarvester("Player", true);
    engine::Camera* camera = nullptr;
    SkinCamera* skin = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, TrucksPastTheLimitZoomOutInStepsUpToTheCeiling) {
    for (int i = 0; i < 20; ++i) AddTruck();
    Frames(5);
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.3f);
    EXPECT_FLOAT_EQ(controller->Distance(), 16);
    EXPECT_FLOAT_EQ(controller->Height(), 32);

    AddTruck(); // the 21st
    EXPECT_TRUE(controller->IsZooming());
    Frames(60);
    EXPECT_NEAR(controller->ZoomNorm(), 0.32f, 1e-5f);
    EXPECT_FALSE(controller->IsZooming());

    // One step of 0.02 per truck: the 22nd to the 45th make 24 steps, 0.32 + 0.48 = 0.8. The 46th
    // below finds the ceiling reached and changes nothing.
    for (int i = 22; i <= 45; ++i) {
        AddTruck();
        Frames(30);
    }
    EXPECT_NEAR(controller->ZoomNorm(), 0.8f, 1e-4f);
    AddTruck();
    Frames(30);
    EXPECT_NEAR(controller->ZoomNorm(), 0.8f, 1e-4f);
    EXPECT_NEAR(controller->Distance(), 26, 1e-3f);
}

TEST_F(CameraControllerTest, ATruckDuringAZoomRetargetsItAndAMatchStartSnapsBack) {
    for (int i = 0; i < 21; ++i) AddTruck();
    world.Frame();
    const float partWay = controller->ZoomNorm();
    ASSERT_GT(partWay, 0.3f);
    ASSERT_LT(partWay, 0.32f);
    AddTruck(); // the target moves on from where the zoom stands
    Frames(60);
    // The new step counts from where the zoom stood, not from the old target, so the result stays
    // below 0.34.
    EXPECT_NEAR(controller->ZoomNorm(), partWay + 0.02f, 1e-5f);

    AddTruck();
    world.Frame();
    ASSERT_TRUE(controller->IsZooming());
    Hub::GameStarted.Fire();
    EXPECT_FALSE(controller->IsZooming());
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, controller->_inGameFOV);
    // More frames after the snap show that the cancelled zoom does not resume.
    Frames(5);
    EXPECT_FLOAT_EQ(controller->ZoomNorm(), 0.3f);
}

// A window's frames come as slow as a third of a second: a zoom step lands on its target rather than
// past it, and the next truck zooms one step on from there.
TEST_F(CameraControllerTest, ASlowFrameNeitherCarriesTheZoomPastItsTargetNorIntoTheNextTrucksStep) {
    struct Case {
        float dt;
        float settled; // after the 21st truck, one frame, the 22nd
    };
    // The zoom moves at 0.5 a second. A frame of 1/60 s covers about 0.0083, so the 22nd truck
    // aims from 0.3083 at 0.3283. A frame of 1/12 s would cover about 0.042, more than the step of
    // 0.02, so it stops at 0.32 and the next truck ends at 0.34.
    for (const Case c :
         {Case{1.0f / 60, 0.3f + 0.5f / 60 + 0.02f}, Case{1.0f / 12, 0.34f}, Case{1.0f / 3, 0.34f}}) {
        SCOPED_TRACE(c.dt);
        // Puts the zoom back to 0.3 and, with the trail dropped, makes the 21st truck the first
        // past the limit again.
        Hub::GameStarted.Fire();
        player.DropTrail();
        for (int i = 0; i < 21; ++i) AddTruck();
        float highest = controller->ZoomNorm();
        world.Frame(c.dt);
        highest = std::max(highest, controller->ZoomNorm());
        EXPECT_LE(controller->ZoomNorm(), 0.32f + 1e-5f);
        AddTruck();
        // The bound keeps a zoom that never finishes from hanging the test, and the highest value
        // catches an overshoot that is later corrected.
        for (int i = 0; i < 30 && controller->IsZooming(); ++i) {
            world.Frame(c.dt);
            highest = std::max(highest, controller->ZoomNorm());
        }
        EXPECT_NEAR(controller->ZoomNorm(), c.settled, 1e-5f);
        EXPECT_LE(highest, c.settled + 1e-5f);
        EXPECT_NEAR(controller->Distance(), controller->distanceCurve.Evaluate(c.settled), 1e-3f);
    }
}

TEST_F(CameraControllerTest, FollowsFromBehindAndAboveAndPublishesItsHeading) {
    Vector3 heading(0);
    auto subscription = Hub::CameraFwdChanged.Subscribe([&heading](const Vector3& f) { heading = f; });
    player.transform().SetPosition({5, 0, 7});
    world.Frame();
    // Zoom 0.3: 16 m behind (south of) the harvester and 32 m above it, looking at it.
    const Vector3 at = camera->transform().position();
    EXPECT_NEAR(at.x, 5, 1e-4f);
    EXPECT_NEAR(at.y, 32, 1e-4f);
    EXPECT_NEAR(at.z, 7 - 16, 1e-4f);
    EXPECT_NEAR(heading.x, camera->transform().forward().x, 1e-5f);
    EXPECT_GT(heading.z, 0); // north, up the screen
    // The heading points downwards, as the camera looks at the harvester from above.
    EXPECT_LT(heading.y, 0);
    subscription.Dispose();
}

TEST_F(CameraControllerTest, TheSkinScreenFreezesTheCameraAndNarrowsItsViewUntilItCloses) {
    camera->fieldOfView = skin->_mainMenuFOV;
    world.Frame();
    Hub::SkinScreenOpened.Fire();
    EXPECT_FALSE(controller->IsFollowing());
    const Vector3 frozen = camera->transform().position();
    // Moves the player away while the camera is frozen, so a camera still following would fail the
    // exact comparison below.
    player.transform().SetPosition({30, 0, 30});
    world.RunFor(0.5f);
    EXPECT_NEAR(camera->fieldOfView, 42, 1.0f); // halfway from 60 to 24
    // Together with the first half second this makes 1.1 s, past the end of a change that was half
    // done at 0.5 s.
    world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 24);
    EXPECT_FALSE(skin->IsInterpolating());
    EXPECT_EQ(camera->transform().position(), frozen);

    Hub::SkinScreenClosed.Fire();
    EXPECT_TRUE(controller->IsFollowing());
    world.RunFor(1.1f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_NEAR(camera->transform().position().x, 30, 1e-4f);
}

} // namespace
