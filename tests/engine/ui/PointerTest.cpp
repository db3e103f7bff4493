// Hit testing, presses, clicks and drags as a finger makes them: screen pixels into the router.
#include "UIFixture.h"

namespace uitest {
namespace {

// Two overlapping buttons in a group over a full-screen backdrop; B is drawn after A.
class PointerTest : public UITest {
protected:
    // The base SetUp runs first because everything after it uses its scene, canvas and router. The
    // widgets are laid out in canvas units around the centre, while the stored points are screen
    // pixels.
    void SetUp() override {
        UITest::SetUp();
        RectTransform& back = Add("Backdrop", {0, 0});
        // The zero size matters only until this call: the backdrop then fills its parent, so a
        // point clear of the panel still hits something.
        back.Stretch();
        back.gameObject().AddComponent<UIImage>();
        // The panel gets a group but no graphic, so it can't be hit itself: between the buttons
        // and its edge a press falls through to the backdrop.
        panel = &Add("Panel", {1000, 1000});
        group = &panel->gameObject().AddComponent<CanvasGroup>();
        // A spans x from -250 to 50 and B from -50 to 250, so x = 0 lies in both and x = -200 in A
        // alone.
        a = &AddWidget<Button>("A", {300, 300}, {-100, 0}, panel);
        b = &AddWidget<Button>("B", {300, 300}, {100, 0}, panel);
        Text& label = Add("Label", {300, 100}, {0, 0}, b->GetComponent<RectTransform>())
                          .gameObject()
                          .AddComponent<Text>();
        label.SetText("B");
        a->onClick.Subscribe([this](const Unit&) { ++aClicks; });
        b->onClick.Subscribe([this](const Unit&) { ++bClicks; });
        router->onPressClaimed = [this] { ++claims; };
        overlap = Screen({0, 0});
        onlyA = Screen({-200, 0});
        outside = Screen({0, 800});
    }
    RectTransform* panel = nullptr;
    CanvasGroup* group = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    int aClicks = 0, bClicks = 0, claims = 0;
    Vector2 overlap{0}, onlyA{0}, outside{0};
};

TEST_F(PointerTest, HitTestingTakesTheTopmostWidgetThatBlocks) {
    EXPECT_EQ(HitName(overlap), "B") << "B is drawn last; the label on it takes no presses";
    EXPECT_EQ(HitName(onlyA), "A");
    EXPECT_EQ(HitName(outside), "Backdrop");

    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitName(overlap), "Backdrop") << "the group's widgets are transparent to presses";
    group->SetBlocksRaycasts(true);

    // First among the panel's children, B is now drawn before A, which reverses the winner at the
    // shared point.
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(HitName(overlap), "A");

    // A canvas sorted higher is hit first, wherever it sits in the scene.
    RectTransform& top = RectTransform::Create(*scene, "Overlay");
    top.gameObject().AddComponent<Canvas>().sortOrder = 5;
    // The same screen size as the main canvas puts the overlay's centre on the `overlap` pixel.
    // The cover reaches 50 units each way, too little to hide `onlyA`.
    top.gameObject().GetComponent<Canvas>()->SetScreenSize(540, 960);
    RectTransform& cover = RectTransform::Create(*scene, "Cover", &top);
    cover.SetSizeDelta({100, 100});
    cover.gameObject().AddComponent<UIImage>();
    EXPECT_EQ(HitName(overlap), "Cover");
    EXPECT_EQ(HitName(onlyA), "A");
}

struct Gesture {
    const char* name;
    std::vector<Vector2>
        path; // canvas points: press at the first, move through the rest, release at the last
    int clicks;
};

// Nothing here handles drags, so even a long slide remains a press and clicks if it ends back on
// A. With a DragHandler above the button, the same movement would cancel the click.
TEST_F(PointerTest, AButtonClicksOnlyWhenReleasedOnItWithoutADrag) {
    const Gesture gestures[] = {
        {"tap", {{-200, 0}, {-200, 0}}, 1},
        {"small wobble", {{-200, 0}, {-195, 4}, {-200, 0}}, 1},
        {"slide off and release", {{-200, 0}, {-200, 400}}, 0},
        {"slide off and back", {{-200, 0}, {-200, 400}, {-200, 0}}, 1},
        {"press elsewhere, release on it", {{-200, 600}, {-200, 0}}, 0},
    };
    for (const Gesture& g : gestures) {
        // Each row expects its own count. `bClicks` is left to accumulate, so the check after the
        // loop covers every gesture.
        aClicks = 0;
        router->PointerDown(Screen(g.path.front()));
        for (std::size_t i = 1; i < g.path.size(); ++i) router->PointerMove(Screen(g.path[i]));
        router->PointerUp(Screen(g.path.back()));
        EXPECT_EQ(aClicks, g.clicks) << g.name;
    }
    EXPECT_EQ(bClicks, 0);
}

TEST_F(PointerTest, PressesOnWidgetsAreClaimedEvenWhenTheyIgnoreThem) {
    a->SetInteractable(false);
    router->Tap(onlyA);
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(claims, 1) << "a disabled button still covers the field";
    EXPECT_EQ(a->targetGraphic->tint(), a->disabledColor);

    // Only the group changes; B's own flag is untouched, so its disabled state must come from its
    // parent.
    group->SetInteractable(false); // B is under the group too
    router->Tap(overlap);
    EXPECT_EQ(bClicks, 0);
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_EQ(b->targetGraphic->tint(), b->disabledColor);
    group->SetInteractable(true);
    canvas->UpdateLayout();
    EXPECT_EQ(b->targetGraphic->tint(), b->normalColor);
    router->Tap(overlap);
    EXPECT_EQ(bClicks, 1);

    // Nothing to hit: the press is the game's.
    scene->Find("Backdrop")->SetActive(false);
    // The earlier taps were claimed too, so the count restarts before the tap that should claim
    // nothing.
    claims = 0;
    router->Tap(outside);
    EXPECT_EQ(claims, 0);
    EXPECT_FALSE(router->pressClaimed());
}

TEST_F(PointerTest, APressedButtonShowsItsPressedTintWhileTheFingerIsOnIt) {
    router->PointerDown(onlyA);
    EXPECT_EQ(a->targetGraphic->tint(), a->pressedColor);
    router->PointerMove(outside);
    EXPECT_EQ(a->targetGraphic->tint(), a->normalColor);
    router->PointerMove(onlyA);
    EXPECT_TRUE(a->isPressed());
    router->PointerUp(onlyA);
    EXPECT_EQ(a->targetGraphic->tint(), a->normalColor);
    EXPECT_EQ(aClicks, 1);
}

TEST_F(PointerTest, FeedingFrameStatesMakesTheSameEvents) {
    // Only a change of state makes a press or release: false to true presses, true to false
    // releases, and the repeated states add no second press or click.
    router->FeedPointer(false, onlyA);
    router->FeedPointer(true, onlyA);
    router->FeedPointer(true, onlyA);
    router->FeedPointer(false, onlyA);
    router->FeedPointer(false, onlyA);
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(claims, 1);
}

TEST_F(PointerTest, DragsBeginPastTheThresholdAndCancelTheClick) {
    // A draggable list under the buttons: dragging from a button scrolls the list, clicking nothing.
    DragHandler& list = panel->gameObject().AddComponent<DragHandler>();
    // The handlers capture these locals by reference, so drag events may fire only while the test
    // body runs.
    std::vector<std::string> events;
    Vector2 moved{0};
    list.onBeginDrag = [&](const PointerEventData&) { events.push_back("begin"); };
    list.onDrag = [&](const PointerEventData& e) {
        events.push_back("drag");
        moved += e.delta;
    };
    list.onEndDrag = [&](const PointerEventData& e) {
        events.push_back("end");
        EXPECT_EQ(e.position, onlyA + Vector2(0, -40));
    };

    router->PointerDown(onlyA);
    router->PointerMove(onlyA + Vector2(0, -4)); // under the threshold: still a press
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(a->isPressed());
    // This one move yields both "begin" and the first "drag". Its delta counts from the last move,
    // not from the press: -20 - (-4) = -16, and the next adds -20, giving -36 rather than -40.
    router->PointerMove(onlyA + Vector2(0, -20));
    EXPECT_FALSE(a->isPressed()) << "a press that became a drag shows as released";
    router->PointerMove(onlyA + Vector2(0, -40));
    router->PointerUp(onlyA + Vector2(0, -40));
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(moved, Vector2(0, -36)) << "deltas since the previous event, from the drag's start";
    EXPECT_EQ(aClicks, 0);

    router->Tap(onlyA); // a plain tap still clicks
    EXPECT_EQ(aClicks, 1);
}

TEST_F(PointerTest, ASliderFollowsTheFinger) {
    Slider& s = AddWidget<Slider>("Slider", {800, 80}, {0, -700});
    // With a zero size the fill's extent comes from its anchors alone, so `anchorMax().x` is the
    // filled fraction of the slider.
    RectTransform& fill = Add("Fill", {0, 0}, {0, 0}, s.GetComponent<RectTransform>());
    s.fillRect = fill;
    s.SetLimits(0, 100);
    std::vector<float> seen;
    s.onValueChanged.Subscribe([&](const float& v) { seen.push_back(v); });
    // The slider spans x from -400 to 400, so -200 is (-200 + 400) / 800 = 0.25 of the way, or 25
    // within limits of 0 to 100.
    router->PointerDown(Screen({-200, -700})); // a quarter along
    EXPECT_NEAR(s.value(), 25, 1e-3f);
    router->PointerMove(Screen({200, -690}));
    // The slider keeps following a finger that has left its rectangle, and the value is held at
    // the upper limit.
    router->PointerMove(Screen({600, -690})); // past the end
    router->PointerUp(Screen({600, -690}));
    EXPECT_NEAR(s.value(), 100, 1e-3f);
    // The notifications are for 25, 75 and 100; releasing at the last point changes nothing and so
    // adds none.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(fill.anchorMax().x, 1, 1e-6f);

    s.SetInteractable(false);
    // Skipping the notification doesn't skip the fill, which still moves to 10 / 100 = 0.1. An
    // enabled slider would go to 87.5 on the tap that follows.
    s.SetValueWithoutNotify(10);
    router->Tap(Screen({300, -700}));
    EXPECT_NEAR(s.value(), 10, 1e-3f);
    EXPECT_NEAR(fill.anchorMax().x, 0.1f, 1e-6f);
}

} // namespace
} // namespace uitest
