/*
 * Runs the autopilot with a game manager, input and player harvester, using a one-task tree that
 * asks for a fixed course. Drive loads that tree; when it ticks, the wanted course becomes a
 * pointer drag, which GameInput reads as a swipe that steers the player. The fixture records game
 * states as they change, so a test can count revive offers. The drag geometry is also checked by
 * itself, without running any frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "OpponentsTestWorld.h"
#include "game/flow/GameManager.h"
#include "game/harvester/GameInput.h"
#include "game/harvester/GamePlayControl.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/opponents/Autopilot.h"
#include "game/opponents/PlayerNames.h"
#include "game/opponents/TreeTicker.h"
#include "game/records/Hub.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

// Asks for one course, every tick.
class WantCourse : public engine::bt::Action {
public:
    void BindParams(engine::bt::Params& params) override { params.Bind("Course", _course); }
    // Update dereferences the ticker kept here, so Setup has to run first.
    void Setup(const engine::bt::TaskContext& context) override { _ticker = TreeTicker::Of(context); }
    engine::bt::Status Update() override {
        _ticker->TurnTo(_course);
        // Running keeps the task active, so the course is asked for again on the next tick instead
        // of the tree finishing.
        return engine::bt::Status::Running;
    }

private:
    float _course = 0;
    TreeTicker* _ticker = nullptr;
};

class AutopilotTest : public ::testing::Test {
protected:
    AutopilotTest() {
        // The name has to be known before Drive parses a tree that uses it.
        registry.Register<WantCourse>("WantCourse");
        engine::Input::FeedScreenSize(540, 960);
        world.MakeField({{0, 0, 0}}, 0);
        player = &world.MakeHarvester("Player", Vector3(0), 0, true);
        auto& flow = world.scene->CreateGameObject("Flow");
        auto& spawner = flow.AddComponent<HarvesterSpawner>();
        spawner._playerMachine = player;
        spawner._aiManager = &flow.AddComponent<AIPlayersManager>();
        spawner.m_Field = world.scene->Find("Field")->GetComponent<PlayField>();
        spawner._playerNames = std::make_shared<PlayerNames>(PlayerNames::Parse(R"({"names": ["A"]})", "n"));
        gm = &flow.AddComponent<GameManager>();
        gm->playerMachine = player;
        gm->StateChanged().Subscribe(
            [this](const GameManager::StateChange& c) { states.push_back(c.newGameState); });
        input = &flow.AddComponent<GameInput>();
        auto& control = flow.AddComponent<GamePlayControl>();
        control.input = input;
        control.player = player;
        autopilot = &flow.AddComponent<Autopilot>();
        autopilot->player = player;
        // No screens here: the answer goes straight to the game manager.
        autopilot->answerRevive = [this] {
            gm->RevivePlayer();
            return true;
        };
    }
    // Replaces the autopilot's tree. The three closing braces end the params, the root and the
    // document, and to_string gives a plain decimal such as 90.000000, which is valid JSON.
    void Drive(float course) {
        autopilot->tree.emplace(engine::bt::TreeAsset::Parse(
            R"({"root": {"task": "WantCourse", "params": {"Course": )" + std::to_string(course) + "}}}",
            "want.json", registry));
    }
    int Count(GameState s) const { return static_cast<int>(std::count(states.begin(), states.end(), s)); }

    engine::bt::TaskRegistry registry;
    opptest::World world;
    HarvesterMachine* player = nullptr;
    GameManager* gm = nullptr;
    GameInput* input = nullptr;
    Autopilot* autopilot = nullptr;
    std::vector<GameState> states;
};

} // namespace

TEST_F(AutopilotTest, TheDragPointIsTheWantedHeadingAsTheCameraSeesIt) {
    const Vector2 c{100, 200};
    struct Case {
        float course;
        Vector3 camera;
        Vector2 expected;
    };
    const Case cases[] = {
        {0, {0, 0, 1}, {100, 210}},   // north, camera north: up
        {90, {0, 0, 1}, {110, 200}},  // east: right
        {90, {1, 0, 0}, {100, 210}},  // east, camera east: up
        {0, {1, -1, 0}, {90, 200}},   // north, camera east and looking down: left
        {180, {0, 0, 0}, {100, 190}}, // no camera heading: as if north
    };
    for (const Case& k : cases) {
        // The drag is 10 long, starts at c and points along the course minus the camera's heading,
        // with y growing upwards. For course 0 and a camera heading of 90 it points 90 degrees to
        // the left: x is 100 - 10 = 90 and y stays 200. The camera's downward tilt makes no
        // difference.
        const Vector2 p = Autopilot::DragPoint(k.course, k.camera, c, 10);
        EXPECT_NEAR(p.x, k.expected.x, 1e-3f) << k.course;
        EXPECT_NEAR(p.y, k.expected.y, 1e-3f) << k.course;
    }
}

TEST_F(AutopilotTest, ItSteersThePlayerBySwipesAndTakesTheReviveOfferOnce) {
    Drive(90);
    int longSwipes = 0;
    world.Frame(); // Start: the main menu
    input->GetScreenNormAsObservable().Subscribe([&](const InputData& d) {
        if (d.SwipeType == ESwipeType::Long) ++longSwipes;
    });
    Hub::CameraFwdChanged.Fire({1, 0, 0}); // the camera looks east: east is screen up

    gm->StartGame();
    world.RunFor(0.6f);
    ASSERT_EQ(gm->CurrentState(), GameState::GamePlay);
    ASSERT_TRUE(player->IsRunning());
    EXPECT_FALSE(player->GetComponent<TreeTicker>()->courseRequested == nullptr);
    world.RunFor(1.0f);
    EXPECT_GT(longSwipes, 0) << "the course came through GameInput";
    EXPECT_NEAR(engine::math::NormalizeAngle(player->m_Steerer->TargetCourse()), 90,
                autopilot->_aimTolerance);
    EXPECT_FALSE(autopilot->IsPressed()) << "let go once on course";
    // The release has to reach the engine's input as well, not just the autopilot's own flag.
    EXPECT_FALSE(engine::Input::GetMouseButton(0));

    // The first death leads to the revive offer, which the autopilot accepts through answerRevive.
    // The 3 s have to cover the offer, the answer and the return to play.
    player->SetDead(HarvesterMachine::DeathReasonEnemy);
    world.RunFor(3.0f);
    EXPECT_EQ(Count(GameState::Revive), 1);
    EXPECT_TRUE(autopilot->ReviveTaken());
    ASSERT_EQ(gm->CurrentState(), GameState::GamePlay);
    EXPECT_TRUE(player->m_WasRevived);
    EXPECT_TRUE(player->IsRunning());

    // The revive is used up by now, so the same death ends the game: the Revive count stays at 1
    // and the state goes to GameOver.
    player->SetDead(HarvesterMachine::DeathReasonEnemy);
    world.RunFor(3.0f);
    EXPECT_EQ(gm->CurrentState(), GameState::GameOver);
    EXPECT_EQ(gm->LastGameOverReason(), GameOverReason::Collision);
    EXPECT_EQ(Count(GameState::Revive), 1);
}
