// The in-match overlays as built for the game: name plates, rank column, level-up markers, the
// joystick under a finger fed through the engine's input, and the steering arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OverlayWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/harvester/GameInput.h"
#include "game/harvester/Steerer.h"
#include "game/opponents/PlayerData.h"
#include "game/ui/levelup/LevelUpItem.h"
#include "game/ui/osd/PlayerOSDUI.h"
#include "game/ui/ranks/RankPlateUI.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

class OverlaysTest : public ::testing::Test, public overlaytest::OverlayWorld {};

bool MarkerShown(const engine::Scene& scene) {
    return scene.FindObjectOfType<LevelUpItem>() != nullptr;
}

} // namespace

// [name plates]

TEST_F(OverlaysTest, APlateFollowsEachRunningHarvesterAndOnlyThePlayersShowsProgress) {
    HarvesterMachine& bot = Harvester("Bot", false, {6, 0, 4});
    // Started before the match: they wait for its first frame.
    player->Run();
    bot.Run();
    Frame();
    EXPECT_EQ(osd->ActiveCount(), 0);
    StartMatch();
    Frame();
    ASSERT_EQ(osd->ActiveCount(), 2);

    PlayerOSDUI* mine = osd->PlateOf(player);
    PlayerOSDUI* theirs = osd->PlateOf(&bot);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->m_Name->text(), "Player");
    EXPECT_EQ(theirs->m_Name->text(), "Bot");
    EXPECT_TRUE(mine->m_Progress->activeSelf());
    EXPECT_FALSE(theirs->m_Progress->activeSelf());
    EXPECT_EQ(theirs->m_Name->outlineColor(), bot.Color);

    // The plate's pivot stands its offset above the harvester's screen point.
    bot.transform().SetPosition({-5, 0, 8});
    Frame();
    const engine::Vector3 screen = camera->WorldToScreenPoint(bot.Position());
    const float scale = screens.hud->scaleFactor();
    const Vector2 pivot = theirs->m_Root->LocalPointToScreen({0, 0});
    EXPECT_NEAR(pivot.x, screen.x + theirs->m_Offset.x * scale, 0.5f);
    EXPECT_NEAR(pivot.y, screen.y + theirs->m_Offset.y * scale, 0.5f);

    // Off the screen the plate hides; a stop hands it back; the game manager's reset clears the rest.
    bot.transform().SetPosition({0, 0, -200});
    Frame();
    EXPECT_FALSE(theirs->OnScreen());
    const int spares = osd->SpareCount();
    bot.Stop();
    EXPECT_EQ(osd->ActiveCount(), 1);
    EXPECT_EQ(osd->SpareCount(), spares + 1);
    EXPECT_FALSE(theirs->gameObject().activeSelf());
    OSDManager::Clear();
    EXPECT_EQ(osd->ActiveCount(), 0);
    EXPECT_EQ(osd->SpareCount(), spares + 2);
}

TEST_F(OverlaysTest, ThePlayersBarRunsFromTheLastGoalToTheNextAndFillsAtTheLastLevel) {
    StartMatch();
    player->Run();
    Frame();
    PlayerOSDUI* plate = osd->PlateOf(player);
    ASSERT_TRUE(plate);
    struct Case {
        float prev, next, progress;
        float bar;
        const char* text;
    };
    const Case cases[] = {
        {5, 10, 7.5f, 0.5f, "7.5%"}, {0, 5, 0, 0, "0.0%"},
        {25, 25, 40, 1, "40.0%"}, // the last level: the goals meet
        {25, 25, 100, 1, "100%"},    {25, 25, 100.4f, 1, "100%"},
    };
    for (const Case& c : cases) {
        plate->SetLimits(c.prev, c.next);
        plate->SetProgress(c.progress);
        EXPECT_NEAR(plate->m_Slider->normalizedValue(), c.bar, 1e-4f) << c.prev << ".." << c.next;
        EXPECT_EQ(plate->m_Percentage->text(), c.text);
        EXPECT_EQ(plate->MaxLevelReached(), c.prev >= c.next);
    }
}

TEST_F(OverlaysTest, ASecondRegistrationLogsOnceAndChangesNothing) {
    StartMatch();
    player->Run();
    Frame();
    PlayerOSDUI* plate = osd->PlateOf(player);
    const int spares = osd->SpareCount();
    engine::LogCapture log;
    OSDManager::RegisterPlayer(player);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Player player already registered"));
    EXPECT_EQ(osd->ActiveCount(), 1);
    EXPECT_EQ(osd->SpareCount(), spares);
    EXPECT_EQ(osd->PlateOf(player), plate);
    // No harvester at all: ignored before it reaches the manager.
    OSDManager::RegisterPlayer(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(OverlaysTest, PlatesRunOutAndMoreAreMadeAhead) {
    StartMatch();
    const int made = osd->SpareCount();
    std::vector<HarvesterMachine*> bots;
    for (int i = 0; i <= made; ++i)
        bots.push_back(
            &Harvester("Bot" + std::to_string(i), false, {40.0f * static_cast<float>(i + 1), 0, 0}));
    for (HarvesterMachine* b : bots) b->Run();
    EXPECT_EQ(osd->ActiveCount(), made + 1);
    EXPECT_EQ(osd->SpareCount(), osd->m_TemplatesCount - 1);
}

// [rank column]

TEST_F(OverlaysTest, RankNamesAreCutAtNineCharacters) {
    RankPlateUI* plate = ranker->_plates.front().Get();
    const std::pair<const char*, const char*> cases[] = {
        {"Harvestman", "Harvestma..."},  // 10
        {"Combinator1", "Combinato..."}, // 11
        {"Sunflower", "Sunflower"},      // 9: whole
        {"Rye", "Rye"},
        {"Пшеничный1", "Пшеничный..."}, // counted in characters, not bytes
    };
    for (auto [name, shown] : cases) {
        plate->SetName(name);
        plate->UpdateScore(12.5);
        EXPECT_EQ(plate->_playerText->text(), shown);
        EXPECT_EQ(plate->_percentageText->text(), "12.5%");
    }
    plate->UpdateScore(100);
    EXPECT_EQ(plate->_percentageText->text(), "100%");
}

TEST_F(OverlaysTest, AWreckedHarvestersRankPlateHidesAndThePlatesBelowCloseUpInHalfASecond) {
    std::vector<std::unique_ptr<PlayerData>> records;
    PlayerDataList list;
    for (const char* name : {"First", "Second", "Third", "Fourth"}) {
        auto record = std::make_unique<PlayerData>();
        record->Name = name;
        // Apart, or they would crash into each other.
        record->Machine = &Harvester(name, false, {40.0f * static_cast<float>(list.size() + 1), 0, 0});
        record->Machine->Run();
        list.push_back(record.get());
        records.push_back(std::move(record));
    }
    const float duration = ranker->_sortDuration;
    // The match systems publish every frame; so does this test.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Hub::LeaderboardUpdated.Fire(&list);
            Frame();
        }
    };
    frames(2 + static_cast<int>(duration * 60));
    RankPlateUI* second = ranker->PlateOf(list[1]);
    RankPlateUI* third = ranker->PlateOf(list[2]);
    RankPlateUI* fourth = ranker->PlateOf(list[3]);
    ASSERT_TRUE(second && third && fourth);
    ASSERT_EQ(ranker->SortedPlates().size(), 4u);
    EXPECT_EQ(third->_playerText->text(), "Third");
    const Vector2 secondPlace = second->Position(), thirdPlace = third->Position();
    const Vector2 fourthPlace = fourth->Position();
    EXPECT_LT(thirdPlace.y, secondPlace.y);

    list[1]->Machine->SetDead(HarvesterMachine::DeathReasonEnemy);
    const double start = engine::Time::time;
    frames(1);
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(ranker->SortedPlates().size(), 3u);
    EXPECT_TRUE(third->IsMoving());
    // Straight lines at one pace: a quarter second in, each is halfway up.
    frames(static_cast<int>(std::lround((duration / 2 - (engine::Time::time - start)) * 60)));
    const float t = static_cast<float>((engine::Time::time - start) / duration);
    EXPECT_NEAR(third->Position().y, thirdPlace.y + (secondPlace.y - thirdPlace.y) * t, 0.5f);
    EXPECT_NEAR(fourth->Position().y, fourthPlace.y + (thirdPlace.y - fourthPlace.y) * t, 0.5f);
    frames(static_cast<int>(duration * 60));
    EXPECT_FALSE(third->IsMoving());
    EXPECT_EQ(third->Position(), secondPlace);
    EXPECT_EQ(fourth->Position(), thirdPlace);
    EXPECT_FALSE(ranker->m_Places[3]->activeSelf());
    EXPECT_TRUE(ranker->m_Places[2]->activeSelf());
}

// [level-up markers]

TEST_F(OverlaysTest, ALevelUpShowsAMarkerOnlyForAHarvesterInView) {
    PoolingExt::UseForExtensions(*pooler);
    HarvesterMachine& far = Harvester("Far", false, {400, 0, 400});
    StartMatch();
    player->Run();
    far.Run();
    Frame();
    engine::CompositeDisposable subs;
    int levelUps = 0;
    subs.Add(Hub::PlayerLevelUp.Subscribe([&](HarvesterMachine*) { ++levelUps; }));

    far.SetHarvesterLevel(2, false);
    EXPECT_EQ(levelUps, 1);
    EXPECT_FALSE(MarkerShown(*scene));

    // A forced level (a start, a revive) is no level-up.
    player->SetHarvesterLevel(2, true);
    EXPECT_EQ(levelUps, 1);
    player->SetHarvesterLevel(3, false);
    EXPECT_EQ(levelUps, 2);
    EXPECT_TRUE(MarkerShown(*scene));
    // It rises and gives itself back to the pool.
    RunFor(0.7f);
    EXPECT_FALSE(MarkerShown(*scene));
}

// [joystick]

TEST_F(OverlaysTest, TheJoystickSitsUnderTheFingerWithItsKnobOnTheRimAndHidesOnRelease) {
    auto& input = scene->CreateGameObject("Input").AddComponent<GameInput>();
    input.m_InputEnabled = true;
    StartMatch();
    Frame();
    const Vector2 baseRest = joystick->_baseRoot->anchoredPosition();
    const Vector2 down(150, 300);
    engine::Input::FeedPointer(true, down);
    Frame();
    ASSERT_TRUE(joystick->Shown());
    EXPECT_EQ(joystick->_group->alpha(), 1);
    const Vector2 base = joystick->_baseRoot->LocalPointToScreen({0, 0});
    EXPECT_NEAR(base.x, down.x, 0.5f);
    EXPECT_NEAR(base.y, down.y, 0.5f);

    // Held long enough to steer, up and to the right: the knob on the rim, that way.
    for (int i = 0; i < 30; ++i) {
        engine::Input::FeedPointer(true, down + Vector2(40, 40));
        Frame();
    }
    const Vector2 knob = joystick->_handleRoot->anchoredPosition();
    EXPECT_NEAR(glm::length(knob), joystick->_maxRadius, 0.01f);
    EXPECT_NEAR(knob.x, knob.y, 0.01f);
    EXPECT_GT(knob.x, 0);

    engine::Input::FeedPointer(false, down + Vector2(40, 40));
    Frame();
    EXPECT_FALSE(joystick->Shown());
    EXPECT_EQ(joystick->_group->alpha(), 0);
    EXPECT_EQ(joystick->_baseRoot->anchoredPosition(), baseRest);

    // Paused: a press still places it, unseen.
    Hub::PauseStateChanged.Fire(true);
    engine::Input::FeedPointer(true, Vector2(400, 700));
    Frame();
    EXPECT_FALSE(joystick->Shown());
    EXPECT_NEAR(joystick->_baseRoot->LocalPointToScreen({0, 0}).x, 400, 0.5f);
    engine::Input::FeedPointer(false, Vector2(400, 700));
    Frame();
}

// [direction arrow]

TEST_F(OverlaysTest, TheArrowTurnsTowardTheSteeredCourseNoFurtherThanItsClamp) {
    arrow->_clampAngle = 60;
    player->Run();
    StartMatch();
    Frame();
    EXPECT_TRUE(arrow->_renderer->activeSelf());
    const auto angleOf = [](const Vector3& v) { return std::atan2(v.x, v.z) * 180 / 3.14159265f; };

    // Within the clamp the arrow ends up on the course the steerer was given.
    player->m_Steerer->TargetCourseChanged.Fire(player, 40);
    RunFor(1);
    EXPECT_NEAR(angleOf(arrow->_arrow->forward()), angleOf(player->Forward()) + 40, 0.5f);

    // Past it, it stops at the clamp off the harvester's heading, whatever the heading is by then.
    player->m_Steerer->TargetCourseChanged.Fire(player, 150);
    Frame();
    const float heading = angleOf(player->Forward());
    EXPECT_NEAR(angleOf(arrow->MoveDirection()) - heading, 60, 0.5f);

    player->Stop();
    Frame();
    EXPECT_FALSE(arrow->_renderer->activeSelf());
}
