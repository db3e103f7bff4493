// The leaderboard panel on the result screens as the game lays them out: the rows it builds around
// the player's place, the climb from the old place to the new one through the recycled list, and
// what it shows when there was no climb.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/FlowScreenParts.h"
#include "game/content/ProcessState.h"
#include "game/framework/UpdateSystem.h"
#include "game/presentation/CultureManager.h"
#include "game/progress/GameData.h"
#include "game/ui/gameover/GameOverBaseUI.h"
#include "game/ui/leaderboard/LeaderboardAnimation.h"
#include "game/ui/leaderboard/LeaderboardItem.h"
#include "game/ui/leaderboard/LeaderboardPanel.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60;

class LeaderboardPanelTest : public ::testing::Test {
protected:
    LeaderboardPanelTest() {
        engine::Log::SetConsoleSink(false);
        ProcessState::Reset(1);
        CultureManager::SetLanguage("en-US");
        UpdateSystem::Init();
        scene = std::make_unique<engine::Scene>("Leaderboard");
        engine::Scene::SetActive(scene.get());
        engine::RectTransform& canvas = engine::RectTransform::Create(*scene, "Canvas");
        canvas.gameObject().AddComponent<engine::Canvas>().SetScreenSize(540, 960);
        screen = flowscreens::BuildResults(*scene, canvas).back(); // the time-out screen
        panel = screen->GetComponent<LeaderboardPanel>();
    }
    ~LeaderboardPanelTest() override {
        scene.reset();
        engine::Scene::SetActive(nullptr);
        ProcessState::Reset(1);
    }

    // The saved place moves the way the world leaderboard moves it after a match.
    static void Place(int position, int score = 40) { GameData::SetLeaderboardData({position, score}); }
    void Frames(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) {
            engine::FrameLoop::RunFrame(*scene, kDt);
            mostViews = std::max(mostViews, panel->_scroller->viewCount());
        }
    }
    LeaderboardItem* ItemAt(int index) const {
        engine::RectTransform* view = panel->_scroller->ViewOf(index);
        return view ? view->GetComponent<LeaderboardItem>() : nullptr;
    }
    std::string PlaceShownAt(int index) const {
        LeaderboardItem* item = ItemAt(index);
        return item ? item->_positionText->text() : "(no view)";
    }
    std::vector<int> Places() const {
        std::vector<int> out;
        for (const auto& row : panel->Rows()) out.push_back(row.Position);
        return out;
    }
    // The floating player row stands over the list's row `index`.
    void ExpectFloatingRowOver(int index) const {
        auto* fake = panel->_fakeItemAnimation->GetComponent<engine::RectTransform>();
        const float offset = panel->_scroller->scrollRect().offset().y;
        EXPECT_NEAR(fake->anchoredPosition().y, offset - static_cast<float>(index) * panel->_cellSize, 0.5f);
        ASSERT_NE(ItemAt(index), nullptr) << "row " << index << " is not in view";
    }

    std::unique_ptr<engine::Scene> scene;
    GameOverBaseUI* screen = nullptr;
    LeaderboardPanel* panel = nullptr;
    int mostViews = 0;
};

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int p = from; p <= to; ++p) out.push_back(p);
    return out;
}

} // namespace

TEST_F(LeaderboardPanelTest, AnUnchangedPlaceShowsTheStoredPlaceAmongInventedRowsWithoutAClimb) {
    struct Case {
        int place;
        int firstAbove;
    };
    for (const Case c : {Case{120, 115}, Case{7, 2}, Case{3, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.place);
        Place(c.place, 77);
        Place(c.place, 77); // a second write of the same place: previous = current
        screen->Show();
        EXPECT_TRUE(panel->InstantTransition());
        EXPECT_EQ(Places(), Range(c.firstAbove, c.place + 5));
        const LeaderboardDisplayData& player =
            panel->Rows()[static_cast<std::size_t>(panel->PlayerDataIndex())];
        EXPECT_TRUE(player.ShowScore);
        EXPECT_EQ(player.Score, 77);
        EXPECT_EQ(player.CanvasAlpha, 0) << "the floating row covers the player's own";
        for (int i = 0; i < static_cast<int>(panel->Rows().size()); ++i) {
            if (i != panel->PlayerDataIndex()) {
                EXPECT_FALSE(panel->Rows()[static_cast<std::size_t>(i)].Name.empty());
            }
        }
        Frames(0.2f);
        EXPECT_FALSE(panel->Climbing());
        EXPECT_EQ(panel->_fakeLeaderboardItem->_positionText->text(), std::to_string(c.place));
        EXPECT_EQ(panel->_fakeLeaderboardItem->_scoreText->text(), "77");
        ExpectFloatingRowOver(panel->PlayerDataIndex());
        screen->Hide();
        EXPECT_TRUE(panel->Rows().empty()) << "the rows live only while the screen is up";
    }
}

TEST_F(LeaderboardPanelTest, AClimbOfTwentyThousandPlacesKeepsAFewViewsAndEndsOnTheNewPlace) {
    Place(20120);
    Place(120);
    screen->Show();
    ASSERT_FALSE(panel->InstantTransition());
    // Five above, the empty slot, the 20,000 overtaken, the player, five below.
    EXPECT_EQ(panel->Rows().size(), 5u + 1 + 20000 + 1 + 5);
    EXPECT_EQ(panel->Rows()[static_cast<std::size_t>(panel->NewPosIndex())].Position, 0);
    EXPECT_EQ(panel->Rows()[static_cast<std::size_t>(panel->PlayerDataIndex())].Position, 20120);
    Frames(0.2f);
    ExpectFloatingRowOver(panel->PlayerDataIndex());
    EXPECT_EQ(panel->_fakeLeaderboardItem->_positionText->text(), "20120");

    Frames(0.5f);
    ASSERT_TRUE(panel->Climbing());
    EXPECT_EQ(panel->TotalAnimationDuration(), panel->_transitionMax);
    Frames(2.5f);
    const int midway = panel->_fakeItemAnimation->ShownPosition();
    EXPECT_LT(midway, 20120);
    EXPECT_GT(midway, 120);
    Frames(4);
    EXPECT_FALSE(panel->Climbing());
    EXPECT_EQ(panel->_fakeItemAnimation->ShownPosition(), 120);
    EXPECT_EQ(panel->_fakeLeaderboardItem->_positionText->text(), "120");
    ExpectFloatingRowOver(panel->NewPosIndex());
    // The player now holds 120: the rows below read 121 on, the ones above are unchanged.
    EXPECT_EQ(PlaceShownAt(panel->NewPosIndex() - 1), "119");
    EXPECT_EQ(PlaceShownAt(panel->NewPosIndex() + 1), "121");
    EXPECT_EQ(PlaceShownAt(panel->NewPosIndex() + 2), "122");
    EXPECT_LE(mostViews, 8) << "only the rows in view have views";

    // Shown again without a change in between: no climb.
    screen->Hide();
    screen->Show();
    EXPECT_TRUE(panel->InstantTransition());
    EXPECT_EQ(panel->Rows()[static_cast<std::size_t>(panel->PlayerDataIndex())].Position, 120);
}

TEST_F(LeaderboardPanelTest, TheClimbTakesLongerForMorePlacesWithinItsBounds) {
    struct Case {
        int places;
        float seconds;
    };
    for (const Case c : {Case{1, 2}, Case{50, 2}, Case{525, 3.5f}, Case{1000, 5}, Case{30000, 5}}) {
        SCOPED_TRACE(c.places);
        Place(100 + c.places);
        Place(100);
        screen->Show();
        EXPECT_FLOAT_EQ(panel->TotalAnimationDuration(), c.seconds);
        screen->Hide();
    }
}

// The short climb: 130 to 120 lists five above, the empty slot, the ten overtaken, the player and five
// below; after half a second the list runs to the slot in two seconds while the floating row counts
// down, and the rows from the slot on then read one place lower.
TEST_F(LeaderboardPanelTest, AClimbFromOneThirtyToOneTwentyShowsTheOvertakenRowsAndEndsOnTheSlot) {
    Place(130);
    Place(120);
    screen->Show();
    std::vector<int> expected = Range(115, 119);
    expected.push_back(0); // the empty slot
    for (int p : Range(120, 129)) expected.push_back(p);
    expected.push_back(130);
    for (int p : Range(131, 135)) expected.push_back(p);
    EXPECT_EQ(Places(), expected);
    EXPECT_FLOAT_EQ(panel->TotalAnimationDuration(), 2);
    Frames(0.4f);
    EXPECT_FALSE(panel->Climbing()) << "the climb waits half a second";
    Frames(1.1f);
    ASSERT_TRUE(panel->Climbing());
    const int midway = panel->_fakeItemAnimation->ShownPosition();
    EXPECT_LT(midway, 130);
    EXPECT_GT(midway, 120);
    Frames(2);
    EXPECT_FALSE(panel->Climbing());
    EXPECT_EQ(panel->_fakeLeaderboardItem->_positionText->text(), "120");
    ExpectFloatingRowOver(panel->NewPosIndex());
    EXPECT_EQ(PlaceShownAt(panel->NewPosIndex() - 1), "119");
    EXPECT_EQ(PlaceShownAt(panel->NewPosIndex() + 1), "121");
    EXPECT_EQ(PlaceShownAt(panel->NewPosIndex() + 2), "122");
}
