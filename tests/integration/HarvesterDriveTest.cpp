// The player's harvester on the test field, steered the way a finger does: a scripted pointer
// through GameInput and GamePlayControl, with the game flow running the match.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "../game/harvester/HarvesterTestWorld.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/SessionScript.h"
#include "game/content/TestField.h"
#include "game/field/BoundsManager.h"
#include "game/flow/GameManager.h"
#include "game/harvester/GameInput.h"
#include "game/harvester/GamePlayControl.h"
#include "game/harvester/Steerer.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60;

class HarvesterDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        auto& controls = world.config->config.Controls;
        controls.MinSpeed = controls.MaxSpeed = 10;
        controls.MinTurnRadius = controls.MaxTurnRadius = 1;
        field = TestField::Build(*world.scene);

        player = &world.MakeHarvester("Player", true);
        player->m_FieldBounds = field.bounds;
        input = &world.scene->CreateGameObject("Input").AddComponent<GameInput>();
        auto& control = world.scene->CreateGameObject("Control").AddComponent<GamePlayControl>();
        control.input = input;
        control.player = player;
        manager = &world.scene->CreateGameObject("GameManager").AddComponent<GameManager>();
        manager->playerMachine = player;
        world.Frame(); // main menu

        manager->StartGame();
        world.RunFor(0.6f);
        ASSERT_EQ(manager->CurrentState(), GameState::GamePlay);
        ASSERT_TRUE(GameManager::MatchRunning());
    }
    void TearDown() override {
        script.Stop();
        engine::Application::ResetForTests();
    }

    void Place(const Vector3& at, float course) {
        auto& spot = world.scene->CreateGameObject("Spot");
        spot.transform().SetPositionAndRotation(at, engine::math::Euler(0, course, 0));
        player->SetSpawnPoint(&spot.transform());
        player->Run();
    }
    // A touch at the screen's centre dragged by `offset` pixels, held for `hold` seconds.
    void Swipe(double at, Vector2 offset, double hold) {
        const Vector2 centre(engine::Screen::width * 0.5f, engine::Screen::height * 0.5f);
        script.Press(at, centre)
            .MoveTo(at + 0.1, centre + offset)
            .MoveTo(at + 0.1 + hold, centre + offset)
            .Release(at + 0.1 + hold);
    }
    // Runs `seconds` of frames, calling `check` after each.
    void Drive(float seconds, const std::function<void()>& check = {}) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) {
            world.Frame(kDt);
            if (check) check();
        }
    }

    harvtest::HarvesterWorld world;
    TestField field;
    HarvesterMachine* player = nullptr;
    GameInput* input = nullptr;
    GameManager* manager = nullptr;
    engine::SessionScript script;
};

bool Inside(const engine::Bounds& box, const Vector3& p, float margin) {
    return p.x > box.min().x - margin && p.x < box.max().x + margin && p.z > box.min().z - margin &&
           p.z < box.max().z + margin;
}

} // namespace

TEST_F(HarvesterDriveTest, TheHarvesterTurnsTowardTheSwipeAndStaysInTheEnclosure) {
    Place({0, 0, -15}, 0);
    const float limit = field.inner.extents.x - player->m_ScanData.BodyRadius + 1e-3f;
    auto inEnclosure = [&] {
        const Vector3 p = player->Position();
        ASSERT_LE(std::fabs(p.x), limit);
        ASSERT_LE(std::fabs(p.z), limit);
    };

    Swipe(0.2, {150, 0}, 1.5); // to the right: course 90 on screen, the camera looking along +Z
    script.Play();
    Drive(0.3);
    EXPECT_TRUE(input->IsMoving());
    EXPECT_NEAR(player->CurrentDirection(), 0, 1);
    Drive(1.5, inEnclosure);
    EXPECT_GT(player->CurrentDirection(), 60);
    EXPECT_LT(player->CurrentDirection(), 95);
    EXPECT_GT(player->Position().x, 2);

    // Left alone it meets the walls: the look-ahead turns it and the bounds keep it in.
    bool metWall = false;
    Drive(12, [&] {
        inEnclosure();
        metWall = metWall || player->IfHitBounds();
    });
    EXPECT_TRUE(metWall);
    EXPECT_FALSE(player->IsDead());
    EXPECT_TRUE(player->IsRunning());
}

TEST_F(HarvesterDriveTest, DrivingIntoTheBlockPushesTheHarvesterBackOut) {
    // No look-ahead: nothing turns it away before it touches.
    player->m_ObstacleMask = 0;
    const float x = field.block.center.x;
    Place({x, 0, 0}, 0);
    bool pushed = false;
    auto neverInside = [&] {
        ASSERT_FALSE(Inside(field.block, player->Position(), 0)) << player->Position().z;
        pushed = pushed || player->IfHitBounds();
    };
    Drive(2, neverInside);
    EXPECT_TRUE(pushed);
    EXPECT_NEAR(player->Position().z, field.block.min().z - player->m_ScanData.BodyRadius, 1e-3f);
    EXPECT_NEAR(player->Position().x, x, 1e-3f);

    // Swiped to the right (and a little down: the block in front allows courses from 90 to 270,
    // and a swipe along the screen's x axis lands on 90 give or take rounding), it gets free.
    Swipe(0, {150, -20}, 1.5);
    script.Play();
    const float clear = field.block.max().x + player->m_ScanData.BodyRadius;
    for (int i = 0; i < 150 && player->Position().x <= clear; ++i) {
        world.Frame(kDt);
        neverInside();
    }
    EXPECT_GT(player->Position().x, clear);
    EXPECT_FALSE(player->IfHitBounds());
}

TEST_F(HarvesterDriveTest, TrucksFollowThePathAtTheirSpacings) {
    Place({-10, 0, -20}, 0);
    Drive(1);
    for (int i = 0; i < 3; ++i) player->SpawnTrail(world.kindA.get());
    std::vector<Vector3> anchorTrack;
    Swipe(0.5, {150, 0}, 0.8); // a curve to the right
    script.Play();
    Drive(2.5, [&] { anchorTrack.push_back(player->TrailAnchorPosition()); });
    ASSERT_FALSE(player->IsDead());
    ASSERT_EQ(player->TrailLength(), 3);

    // Walk the recorded path back from its newest point: truck i sits 3·i along it.
    const auto& path = player->Chain().Points();
    auto along = [&](float distance) {
        for (std::size_t k = path.size() - 1; k >= 1; --k) {
            const float segment = engine::math::Distance(path[k], path[k - 1]);
            if (distance <= segment) return path[k] + (path[k - 1] - path[k]) * (distance / segment);
            distance -= segment;
        }
        return path.front();
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TruckTrail& truck = *player->Trails()[static_cast<std::size_t>(i)];
        EXPECT_LT(engine::math::Distance(truck.Position(), along(3.0f * i)), 1e-3f);
        // And on the ground the anchor really drove over.
        float nearest = 1e9f;
        for (const Vector3& p : anchorTrack)
            nearest = std::min(nearest, engine::math::Distance(p, truck.Position()));
        EXPECT_LT(nearest, 0.2f);
        if (i > 0) {
            const float gap = engine::math::Distance(truck.Position(), player->Trails()[i - 1]->Position());
            EXPECT_GT(gap, 2.8f);
            EXPECT_LE(gap, 3.0f + 1e-3f);
        }
    }
    // Each truck faces the one ahead of it, the first faces the harvester.
    const Vector3 toHarvester = player->Position() - player->Trails()[0]->Position();
    EXPECT_GT(glm::dot(player->Trails()[0]->Forward(), engine::math::Normalized(toHarvester)), 0.95f);
}
