// The skin screen as the main menu gets it, worked by a finger: opening on the player's group, the
// arrows and the ends of the row, what a locked, an unlocked and the player's own group show, selecting,
// the open button's place on the menu, and the row's cells and skin objects going back to their pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinScreenWorld.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasModel.h"
#include "engine/ui/Text.h"
#include "game/skins/SkinGroupListLoader.h"
#include "game/skins/SkinObject.h"
#include "game/ui/screens/BackStack.h"
#include "game/ui/skinscreen/BoostDescriptionPlate.h"
#include "game/ui/skinscreen/PreviewArrow.h"

using namespace game;
using skintest::GroupPlan;
using skintest::SkinScreenWorld;

namespace {

// Three groups: the default, the player's (with a boost of 3%) and a locked one with a boost.
const std::vector<GroupPlan> kThree{{"A", true}, {"B", true, 0.03f}, {"C", false, 0.05f}};

// An empty reference counts as not shown, and activeInHierarchy makes an arrow under a hidden
// parent count as hidden too.
bool ArrowShown(const engine::Ref<PreviewArrow>& arrow) {
    return arrow && arrow->gameObject().activeInHierarchy();
}

} // namespace

TEST(SkinScreenTest, OpeningCentresThePlayersGroupAtOnceWithBothArrowsAndTheAppliedMark) {
    SkinScreenWorld w(kThree, "B");
    int opened = 0;
    // Counts openings through a reference to the local above. It is disposed before the screen is
    // opened a second time, so the count of 1 covers the first opening alone.
    auto sub = Hub::SkinScreenOpened.Subscribe([&](const engine::Unit&) { ++opened; });
    ASSERT_FALSE(w.screen->IsOpen());
    ASSERT_TRUE(w.menuElements->activeSelf());

    w.Open();
    EXPECT_TRUE(w.screen->IsOpen());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(w.menuElements->activeSelf()) << "the menu's elements make way";
    EXPECT_EQ(w.CentredGroup(), "B");
    // The container moves under a fixed centre, so a cell further right needs a more negative X: A
    // at index 0 sits at 0, B at index 1 at minus one distance, C at index 2 at minus two.
    EXPECT_FLOAT_EQ(w.preview->ContainerX(), -w.preview->DistanceBetweenNodes) << "centred without a glide";
    // The list holds each announced centre index in order, so this also proves that opening
    // announces B once and does not pass through A on the way.
    EXPECT_EQ(w.switched, std::vector<int>{1});
    EXPECT_TRUE(ArrowShown(w.screen->_leftArrow));
    EXPECT_TRUE(ArrowShown(w.screen->_rightArrow));
    EXPECT_TRUE(SkinScreenWorld::Shown(w.screen->_appliedIconObject));
    EXPECT_FALSE(SkinScreenWorld::Shown(w.screen->_selectTextObject));
    EXPECT_FALSE(SkinScreenWorld::Shown(w.screen->_lockIconObject));
    // The player's own group has nothing to select, so the applied mark stands in for the select
    // text and the button takes no press.
    EXPECT_FALSE(w.screen->_selectButton->IsInteractable());
    EXPECT_EQ(w.screen->_nameText->text(), "Farmstead");
    EXPECT_EQ(w.screen->_boostPlate->_percentageText->text(), "3%");
    sub.Dispose();

    w.Press(w.screen->_closeButton.Get());
    EXPECT_FALSE(w.screen->IsOpen());
    EXPECT_TRUE(w.menuElements->activeSelf());
    // The row lives only as long as the visit: closing empties it, and the next opening builds it
    // again.
    EXPECT_TRUE(w.preview->Nodes.empty());
    EXPECT_TRUE(BackStack::Empty()) << "closed, Escape has nothing of it left to close";

    // Back (Escape) leaves the screen as its close button does.
    w.Open();
    EXPECT_EQ(BackStack::Names(), std::vector<std::string>{"SkinScreen"});
    EXPECT_TRUE(BackStack::GoBack());
    EXPECT_FALSE(w.screen->IsOpen());
    EXPECT_TRUE(w.menuElements->activeSelf());
}

TEST(SkinScreenTest, TheArrowsStepOneCellAndTheEndsHoldTheirCell) {
    SkinScreenWorld w(kThree, "B");
    w.Open();
    // Drops the announcement made by opening, so that the list compared below holds only the steps
    // taken here.
    w.switched.clear();

    w.Press(w.screen->_leftArrowButton.Get());
    EXPECT_EQ(w.CentredGroup(), "A");
    EXPECT_FALSE(ArrowShown(w.screen->_leftArrow)) << "nothing lies left of the first";
    EXPECT_TRUE(ArrowShown(w.screen->_rightArrow));
    // The arrow is gone, but its signal may still come: the first cell stays and is announced again.
    Hub::ScrollSkinPreviewPrev.Fire();
    // The first 0 comes from the press that moved B to A, the second from the signal that found no
    // cell further left.
    EXPECT_EQ(w.switched, (std::vector<int>{0, 0}));
    EXPECT_EQ(w.CentredGroup(), "A");
    w.RunFor(0.5f);
    EXPECT_FLOAT_EQ(w.preview->ContainerX(), 0) << "the glide ends on the first cell";

    // The centred group is checked straight after the two presses, but the container's place only
    // after half a second: the choice changes first and the glide catches up.
    w.Press(w.screen->_rightArrowButton.Get());
    w.Press(w.screen->_rightArrowButton.Get());
    EXPECT_EQ(w.CentredGroup(), "C");
    EXPECT_TRUE(ArrowShown(w.screen->_leftArrow));
    EXPECT_FALSE(ArrowShown(w.screen->_rightArrow));
    w.RunFor(0.5f);
    EXPECT_FLOAT_EQ(w.preview->ContainerX(), -2 * w.preview->DistanceBetweenNodes);
    EXPECT_EQ(w.preview->NearestNode(), w.preview->CellAt(2));
}

TEST(SkinScreenTest, APushedRowGlidesStopsAtItsEndsAndSnapsToTheNearestCell) {
    struct Case {
        float push;
        const char* settlesOn;
        bool reachesAnEnd;
    };
    // The row starts on B in each case. A positive push raises the container's X towards A at 0, a
    // negative one lowers it towards C. The push of -200 is too weak to leave B's neighbourhood,
    // so the row has to come back.
    for (const Case c : {Case{-200, "B", false}, Case{100000, "A", true}, Case{-100000, "C", true}}) {
        SCOPED_TRACE(c.push);
        SkinScreenWorld w(kThree, "B");
        w.Open();
        ScrollablePreview& row = *w.preview;
        row.MovePreview(c.push);
        // A single frame is enough for the strong pushes to hit the end, so the checks below see
        // the stop itself and not a row that slowed down by itself.
        w.Frame();
        if (c.reachesAnEnd) {
            EXPECT_EQ(row.Velocity, 0) << "stopped at the end of the row";
            // Compared exactly, because a row stopped at its end is set onto the limit and not
            // merely near it.
            EXPECT_TRUE(row.ContainerX() == row.XRestrictionPos || row.ContainerX() == row.XRestrictionNeg);
        } else {
            EXPECT_LT(row.ContainerX(), -row.DistanceBetweenNodes) << "glides the way it was pushed";
        }
        // Long enough for both parts of the movement, the glide running out and the snap that
        // follows it.
        w.RunFor(2.5f);
        CellView3D* settled = row.NearestNode();
        ASSERT_NE(settled, nullptr);
        EXPECT_EQ(static_cast<HarvesterCellView3D*>(settled)->Data.Unlockable->Id(), c.settlesOn);
        // OffsetX is the container position that centres the cell, sign included, so it compares
        // directly: minus two cell distances for C.
        EXPECT_FLOAT_EQ(row.ContainerX(), settled->OffsetX);
    }
}

TEST(SkinScreenTest, TheCentredGroupShowsItsNameBoostAndButtonByItsState) {
    struct Case {
        int index;
        bool name, boost, selectText, lock, applied, interactable;
    };
    SkinScreenWorld w(kThree, "B");
    // The position in this list decides the hint: C stands at index 3, counted from zero, which
    // the screen shows as field 4.
    w.PublishLevels({"", "B", "", "C"}, "L2");
    w.Open();
    // The screen opens on B, so one step back is needed before the loop can walk the row from its
    // first cell.
    Hub::ScrollSkinPreviewPrev.Fire();                                         // to A
    for (const Case& c : {Case{0, true, false, true, false, false, true},      // unlocked, no boost
                          Case{1, true, true, false, false, true, false},      // the player's, 3%
                          Case{2, false, false, false, true, false, false}}) { // locked
        SCOPED_TRACE(c.index);
        // Each later case moves one cell on from the one before, so the cases must stay in index
        // order and start at 0.
        if (c.index > 0) Hub::ScrollSkinPreviewNext.Fire();
        w.Frame();
        ASSERT_EQ(w.preview->CenteredIndex(), c.index);
        EXPECT_EQ(SkinScreenWorld::Shown(w.screen->_nameObject), c.name);
        // C has a boost of 5% in the plan, yet its plate stays hidden: a locked group shows
        // neither its name nor its boost.
        EXPECT_EQ(w.screen->_boostPlate->IsActive(), c.boost);
        EXPECT_EQ(SkinScreenWorld::Shown(w.screen->_selectTextObject), c.selectText);
        EXPECT_EQ(SkinScreenWorld::Shown(w.screen->_lockIconObject), c.lock);
        EXPECT_EQ(SkinScreenWorld::Shown(w.screen->_appliedIconObject), c.applied);
        EXPECT_EQ(w.screen->_selectButton->IsInteractable(), c.interactable);
        EXPECT_EQ(SkinScreenWorld::Shown(w.screen->_lockedHintObject), c.lock);
    }
    // The loop leaves C centred, so this reads the hint of the locked group.
    EXPECT_EQ(w.screen->_lockedHintText->text(), "Unlocks at field 4");
    // The locked harvester wears the locked look and the lock badge; the others their own.
    for (int i = 0; i < 3; ++i) {
        // Looks at the cells themselves, centred or not: the locked look belongs to a cell for as
        // long as it is in the row.
        HarvesterCellView3D* cell = w.preview->CellAt(i);
        ASSERT_TRUE(cell && cell->GetSkinObject());
        EXPECT_EQ(cell->GetSkinObject()->LockedLookApplied(), i == 2) << i;
        EXPECT_EQ(SkinScreenWorld::Shown(cell->_lockBadge), i == 2) << i;
    }
}

TEST(SkinScreenTest, SelectingAnUnlockedGroupAppliesItKeepingTheVariant) {
    SkinScreenWorld w(kThree, "B");
    // Taken before the change: the variant is an index kept apart from the group, and must come
    // through the switch from B to A as it was.
    const int index = SkinSystem::CurrentSkinIndex();
    w.Open();
    w.Press(w.screen->_leftArrowButton.Get());
    ASSERT_TRUE(w.screen->_selectButton->IsInteractable());

    w.Press(w.screen->_selectButton.Get());
    ASSERT_EQ(w.changes.size(), 1u);
    EXPECT_EQ(w.changes[0].first, "A");
    EXPECT_FALSE(w.changes[0].second) << "the menu's model stays hidden behind the screen";
    EXPECT_EQ(SkinSystem::CurrentSkinGroup()->Id(), "A");
    EXPECT_EQ(SkinSystem::CurrentSkinIndex(), index);
    EXPECT_TRUE(SkinScreenWorld::Shown(w.screen->_appliedIconObject));
    EXPECT_FALSE(w.screen->_selectButton->IsInteractable());

    // A second press on the greyed button changes nothing; the screen reopens on the new group.
    w.Press(w.screen->_selectButton.Get());
    EXPECT_EQ(w.changes.size(), 1u);
    w.Press(w.screen->_closeButton.Get());
    w.Open();
    EXPECT_EQ(w.CentredGroup(), "A");
}

// The only cell is the first and the last at once, so both ends of the row hide their arrow.
TEST(SkinScreenTest, ASingleGroupShowsNoArrow) {
    SkinScreenWorld w(std::vector<GroupPlan>{{"A", true}}, "A");
    w.Open();
    EXPECT_EQ(w.CentredGroup(), "A");
    EXPECT_FALSE(ArrowShown(w.screen->_leftArrow));
    EXPECT_FALSE(ArrowShown(w.screen->_rightArrow));
    EXPECT_TRUE(SkinScreenWorld::Shown(w.screen->_appliedIconObject));
}

TEST(SkinScreenTest, TheOpenButtonHidesTowardALockedFieldAndWaitsForABusyMenu) {
    SkinScreenWorld w(kThree, "B");
    w.PublishLevels({"", "", ""}, "L2");
    engine::GameObject& button = *w.screen->_openButtonObject;
    // The hidden case comes first, so the two after it also prove that the button comes back.
    for (const auto& [index, shown] : std::vector<std::pair<int, bool>>{{2, false}, {1, true}, {0, true}}) {
        Hub::ScrollingToLevel.Fire(index);
        EXPECT_EQ(button.activeSelf(), shown) << "field " << index + 1;
    }

    struct Busy {
        bool moving, flying;
    };
    for (const Busy b : {Busy{true, false}, Busy{false, true}, Busy{true, true}}) {
        w.listMoving = b.moving;
        w.plantsFlying = b.flying;
        // Lets the menu take up the new flags before the press; either flag alone must be enough
        // to block the button.
        w.Frame();
        w.Open();
        EXPECT_FALSE(w.screen->_openButton->IsInteractable());
        EXPECT_FALSE(w.screen->IsOpen()) << "moving " << b.moving << ", flying " << b.flying;
    }
    w.listMoving = w.plantsFlying = false;
    w.Frame(); // the menu settles; the button takes presses from the next frame
    w.Open();
    EXPECT_TRUE(w.screen->IsOpen());
}

TEST(SkinScreenTest, OpeningRebuildsTheRowAndClosingReturnsEveryCellAndSkinObject) {
    // The game's catalogue, with only the default group open.
    SkinScreenWorld w([] { return SkinGroupListLoader::Load(); }, "");
    const int groups = static_cast<int>(SkinSystem::Catalogue()->AllGroups().size());
    ASSERT_GE(groups, 3);
    const std::string cell(kSkinScreenCellTemplate);
    // The reel cutters' physics layer must survive a stay in the canvas.
    const int reelLayer = SkinModels::ReelLayer();

    // The second visit is the real test of the pools: a cell or model not given back by the first
    // would upset the counts here.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        w.Open();
        EXPECT_EQ(SkinScreenWorld::InUse(w.PoolOf(cell)), groups);
        EXPECT_EQ(SkinScreenWorld::Idle(w.PoolOf(cell)), 0);
        // Groups may share a style, so models are counted over all the style pools together: one
        // in use for each group.
        int models = 0, onUi = 0, total = 0;
        for (std::string_view style : SkinModels::Styles()) models += SkinScreenWorld::InUse(w.PoolOf(style));
        EXPECT_EQ(models, groups);
        for (int i = 0; i < groups; ++i) {
            std::vector<engine::MeshRenderer*> renderers;
            w.preview->CellAt(i)->GetSkinObject()->gameObject().GetComponentsInChildren(renderers);
            for (auto* r : renderers) {
                ++total;
                onUi += r->gameObject().layer() == engine::CanvasModel::UILayer();
            }
        }
        EXPECT_EQ(onUi, total) << "the world's cameras leave the row to the canvas";
        EXPECT_EQ(w.CentredGroup(), SkinSystem::Catalogue()->DefaultSkinGroup->Id());

        w.Press(w.screen->_closeButton.Get());
        EXPECT_EQ(SkinScreenWorld::InUse(w.PoolOf(cell)), 0);
        EXPECT_EQ(SkinScreenWorld::Idle(w.PoolOf(cell)), groups) << "the same cells, reused";
        for (std::string_view style : SkinModels::Styles()) {
            EXPECT_EQ(SkinScreenWorld::InUse(w.PoolOf(style)), 0) << style;
            for (auto* element : w.PoolOf(style)->AvailableElements) {
                std::vector<engine::BoxCollider*> cutters;
                element->gameObject().GetComponentsInChildren(cutters, true);
                // Without this an element with no cutters would pass the layer check below
                // untested.
                ASSERT_FALSE(cutters.empty());
                // In the row the models are put on the canvas's layer, so going back to the pool
                // has to restore the cutters' own.
                for (auto* cutter : cutters) EXPECT_EQ(cutter->gameObject().layer(), reelLayer);
            }
        }
    }
}

TEST(SkinScreenTest, ASavedGroupThatIsGoneFallsBackOnceAndAnUnknownIdCentresNothing) {
    // The capture and the forced logging stand before the world is built, so a message given while
    // it loads the saved group is counted as well as one on entering the menu.
    engine::LogCapture log;
    engine::Log::SetForcedOn(true);
    SkinScreenWorld w(kThree, "retired_group");
    EXPECT_EQ(SkinSystem::CurrentSkinGroup()->Id(), "A");
    Hub::MainMenuEntered.Fire();
    int said = 0;
    for (const auto& line : log.Lines()) said += line.text.find("retired_group") != std::string::npos;
    EXPECT_EQ(said, 1) << "named once, then the record holds the default";
    w.Open();
    EXPECT_EQ(w.CentredGroup(), "A");

    // A record naming nothing the catalogue has: the row is built but nothing is centred.
    w.Press(w.screen->_closeButton.Get());
    // Written straight into the record while the screen is closed, so the next opening meets an id
    // that no cell carries.
    GameData::SetCurrentSkinGroup("nowhere");
    w.switched.clear();
    w.Open();
    EXPECT_EQ(w.preview->Nodes.size(), 3u);
    EXPECT_TRUE(w.switched.empty());
    EXPECT_FLOAT_EQ(w.preview->ContainerX(), 0);
    // The switch is static and outlives this test, so it is put back for the tests that follow.
    engine::Log::SetForcedOn(false);
}

// The percentage is cut, not rounded: 0.155 gives 15.5 and shows 15%, 0.299 gives 29.9 and shows
// 29%. Yet 0.03f, stored as slightly less than 0.03, must still show 3% and not drop to 2%.
TEST(SkinScreenTest, ABoostShowsAsAWholePercent) {
    for (const auto& [value, shown] : std::vector<std::pair<float, const char*>>{
             {0.03f, "3%"}, {0.07f, "7%"}, {0.155f, "15%"}, {0.299f, "29%"}, {0, "0%"}, {1, "100%"}}) {
        EXPECT_EQ(BoostDescriptionPlate::PercentageText(value), shown) << value;
    }
}
