/*
 * Drives GameInput frame by frame with simulated touches and checks what comes out: swipe readings
 * on its own observable, and tap down, held and up signals on the Hub. The fixture subscribes to
 * these four streams in SetUp and collects them in vectors and a counter, which a test clears
 * before the part it wants to judge. Touches are fed through Swipe and Frame, or through a played
 * SessionScript. The derived fixture puts a player and a GameManager into the scene ahead of the
 * input, so that reading touches follows the game state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "SwipeFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SessionScript.h"
#include "engine/loop/FrameLoop.h"
#include "game/flow/GameManager.h"
#include "game/harvester/GameInput.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/records/Hub.h"

using namespace game;
using engine::Vector2;

namespace {

class GameInputTest : public swipetest::SwipeTest {
protected:
    void SetUp() override {
        SwipeTest::SetUp();
        // The hook runs before GameInput exists, so an override can still change
        // authoredInputEnabled and put other objects into the scene first.
        BeforeStart();
        input = &scene.CreateGameObject("Input").AddComponent<GameInput>();
        input->m_InputEnabled = authoredInputEnabled;
        // The callbacks capture this, so the subscriptions must end before the fixture is
        // destroyed.
        input->Bind(input->GetScreenNormAsObservable().Subscribe(
            [this](const InputData& d) { published.push_back(d); }));
        input->Bind(Hub::TapDown.Subscribe([this](const Vector2& p) { downs.push_back(p); }));
        input->Bind(Hub::TapHeld.Subscribe([this](const Vector2& p) { helds.push_back(p); }));
        input->Bind(Hub::TapUp.Subscribe([this](const engine::Unit&) { ++ups; }));
        Frame(false, kStart);
    }
    void TearDown() override {
        SwipeTest::TearDown();
        // The log switch is set through a static call, so it is turned back on here for whichever
        // test runs next.
        engine::Log::SetEnabled(true);
    }
    virtual void BeforeStart() {}

    void Clear() {
        published.clear();
        downs.clear();
        helds.clear();
        ups = 0;
    }

    bool authoredInputEnabled = true;
    GameInput* input = nullptr;
    std::vector<InputData> published;
    std::vector<Vector2> downs, helds;
    int ups = 0;
};

// The end of a touch is published as a zero axis of type Unknown, which tells it apart from a
// Short or Long reading.
const InputData kRelease{{0, 0}, ESwipeType::Unknown};

} // namespace

TEST_F(GameInputTest, ATouchUpToTheShortDurationIsOneShortSwipeLongerIsLong) {
    const InputData shortSwipe{{0.5f, 0}, ESwipeType::Short};
    const InputData longSwipe{{0.5f, 0}, ESwipeType::Long};
    struct Case {
        int frames; // pressed frames of kDt
        std::vector<InputData> expected;
    };
    // A radius of 125 turns 62.5 into 0.5. Long readings start with the fifth pressed frame and
    // repeat every frame, so 7 frames give 7 - 4 = 3 of them. Up to 4 frames give a single Short
    // one.
    const Case cases[] = {
        {1, {shortSwipe, kRelease}}, {3, {shortSwipe, kRelease}},
        {4, {shortSwipe, kRelease}}, // held exactly ShortSwipeDuration
        {5, {longSwipe, kRelease}},  {7, {longSwipe, longSwipe, longSwipe, kRelease}},
    };
    EXPECT_EQ(input->Radius(), engine::Vector3(125, 125, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        Clear();
        Swipe(c.frames, {62.5f, 0});
        EXPECT_EQ(published, c.expected);
        EXPECT_FALSE(input->IsMoving());
        EXPECT_EQ(input->SwipeTime(), 0);
    }
}

TEST_F(GameInputTest, TheJoystickHearsTheTouchBeginMoveAndEnd) {
    Swipe(6, {0, 30});
    EXPECT_EQ(downs, std::vector<Vector2>{kStart});
    // Positions are read once the touch is long, every frame from then on.
    EXPECT_EQ(helds, (std::vector<Vector2>{{500, 1030}, {500, 1030}}));
    EXPECT_EQ(ups, 1);

    Clear();
    Swipe(2, {0, -30});
    EXPECT_EQ(helds, (std::vector<Vector2>{{500, 970}})); // the short swipe's one reading, at release
    EXPECT_EQ(ups, 1);
}

TEST_F(GameInputTest, SwipeValuesAreNormalisedAndSmallOnesDropped) {
    struct Case {
        Vector2 offset;
        bool normalize;
        std::optional<Vector2> value; // nullopt: inside the dead zone on both axes
    };
    // With the radius of 125, 6 / 125 = 0.048 is still dropped and 7 / 125 = 0.056 is kept.
    // Normalising shortens (2, 2) to length 1 but leaves 0.056 as it is.
    const Case cases[] = {
        {{5, 5}, true, std::nullopt},
        {{-6, 6}, true, std::nullopt},
        {{7, 0}, true, Vector2(0.056f, 0)},
        {{3, -7}, true, Vector2(0.024f, -0.056f)}, // outside on one axis: both are published
        {{250, 250}, true, Vector2(0.70710677f, 0.70710677f)},
        {{250, 250}, false, Vector2(2, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        Clear();
        input->m_NormalizeValues = c.normalize;
        Swipe(1, c.offset);
        ASSERT_EQ(published.size(), c.value ? 2u : 1u);
        EXPECT_EQ(published.back(), kRelease); // the release bypasses the dead zone
        if (!c.value) continue;
        EXPECT_EQ(published[0].SwipeType, ESwipeType::Short);
        EXPECT_NEAR(published[0].NormalizedAxis.x, c.value->x, 1e-6);
        EXPECT_NEAR(published[0].NormalizedAxis.y, c.value->y, 1e-6);
    }
}

TEST_F(GameInputTest, DisabledInputEndsAHeldTouchAndReadsNothing) {
    Frame(true, kStart);
    // Six pressed frames in all, two more than a short swipe can last, so the touch is Long when
    // input is switched off.
    for (int i = 0; i < 5; ++i) Frame(true, kStart + Vector2(0, 60));
    ASSERT_EQ(published.back().SwipeType, ESwipeType::Long);
    Clear();
    input->m_InputEnabled = false;
    Frame(true, kStart + Vector2(0, 60));
    EXPECT_EQ(published, std::vector<InputData>{kRelease});
    EXPECT_EQ(ups, 1);
    Clear();
    // The finger is still down and at a new place, yet nothing is read, and lifting it adds no
    // second release.
    for (int i = 0; i < 6; ++i) Frame(true, kStart + Vector2(0, 80));
    Frame(false, kStart);
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(ups, 0);
}

TEST_F(GameInputTest, AScriptedDragSteersLikeAFinger) {
    engine::SessionScript script;
    // -125 over the radius of 125 gives the full -1. Holding there until 0.5 s makes a Long
    // reading at the end position the last one before the release.
    script.Press(0, kStart)
        .MoveTo(0.25, kStart + Vector2(-125, 0))
        .MoveTo(0.5, kStart + Vector2(-125, 0))
        .Release(0.5);
    script.Play();
    for (int i = 0; i < 12; ++i) engine::FrameLoop::RunFrame(scene, kDt);
    script.Stop();
    ASSERT_GE(published.size(), 2u);
    EXPECT_EQ(published.back(), kRelease);
    EXPECT_EQ(published[published.size() - 2], (InputData{{-1, 0}, ESwipeType::Long}));
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_EQ(ups, 1);
}

namespace {
class GameInputFlowTest : public GameInputTest {
protected:
    void BeforeStart() override {
        authoredInputEnabled = false;
        player = &scene.CreateGameObject("Player").AddComponent<HarvesterMachine>();
        player->m_IsPlayer = true;
        gm = &scene.CreateGameObject("GameManager").AddComponent<GameManager>();
        gm->playerMachine = player;
    }
    HarvesterMachine* player = nullptr;
    GameManager* gm = nullptr;
};
} // namespace

TEST_F(GameInputFlowTest, InputIsReadOnlyDuringGamePlay) {
    EXPECT_FALSE(input->m_InputEnabled);
    Frame(true, kStart);
    Frame(false, kStart);
    EXPECT_TRUE(published.empty()); // the main menu reads no touches
    gm->StartGame();
    for (int i = 0; i < 10; ++i) Frame(false, kStart);
    ASSERT_EQ(gm->CurrentState(), GameState::GamePlay);
    EXPECT_TRUE(input->m_InputEnabled);
    Frame(true, kStart);
    for (int i = 0; i < 5; ++i) Frame(true, kStart + Vector2(40, 0));
    ASSERT_FALSE(published.empty());
    gm->ForceTimeout();
    // Cleared after the timeout but before the next frame, so the release seen below comes from
    // that frame, although the finger is still down.
    Clear();
    Frame(true, kStart + Vector2(40, 0));
    EXPECT_NE(gm->CurrentState(), GameState::GamePlay);
    EXPECT_FALSE(input->m_InputEnabled);
    EXPECT_EQ(published, std::vector<InputData>{kRelease}); // leaving play ends the touch as a release
    EXPECT_EQ(ups, 1);
}
