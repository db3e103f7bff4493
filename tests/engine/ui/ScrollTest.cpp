// Scrolling without a GPU: a recycling list keeps a handful of views over 20,000 rows and binds the
// right rows wherever it stands, drags coast and spring back inside the ends, and a mask keeps rows
// outside the viewport out of the mesh and away from presses.
#include <map>

#include "UIFixture.h"

namespace uitest {
namespace {

constexpr float kDt = 1.0f / 60;

class ScrollTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // A 600 x 1000 viewport around the canvas's centre: 10 rows of 100 show at once.
        viewport = &Add("Viewport", {600, 1000});
        viewport->gameObject().AddComponent<RectMask>();
        viewport->gameObject().AddComponent<UIImage>().SetColor({1, 1, 1, 0});
        scroll = &viewport->gameObject().AddComponent<ScrollRect>();
        scroll->SetContent(RectTransform::Create(*scene, "Content", viewport));
        list = &viewport->gameObject().AddComponent<RecyclingList>();
        list->makeView = [this](RectTransform& content) -> RectTransform& {
            ++made;
            RectTransform& view = RectTransform::Create(*scene, "Row", &content);
            view.gameObject().AddComponent<UIImage>().SetColor({0.2f, 0.3f, 0.8f, 1});
            return view;
        };
        list->bindView = [this](RectTransform& view, int index) { bound[&view] = index; };
        list->SetRowSize(100);
    }

    // Canvas units from the viewport's top edge down to the top of `index`'s view.
    float DepthBelowTop(int index) {
        RectTransform* view = list->ViewOf(index);
        EXPECT_NE(view, nullptr) << "item " << index << " has no view";
        if (!view) return -1;
        return (ScreenRect(*viewport).yMax() - ScreenRect(*view).yMax()) / canvas->scaleFactor();
    }
    // Every item with a view is shown by a view bound to it, where its row lies.
    void ExpectShownRowsBound() {
        const float offset = scroll->offset().y;
        for (int k = list->firstShown(); k < list->firstShown() + list->shownCount(); ++k) {
            RectTransform* view = list->ViewOf(k);
            ASSERT_NE(view, nullptr) << k;
            EXPECT_EQ(bound[view], k);
            EXPECT_NEAR(DepthBelowTop(k), 100.0f * static_cast<float>(k) - offset, 0.05f) << k;
        }
        EXPECT_LE(static_cast<float>(list->firstShown()) * 100, offset + 1e-3f);
        EXPECT_GE(static_cast<float>(list->firstShown() + list->shownCount()) * 100,
                  std::min(offset + 1000, static_cast<float>(list->itemCount()) * 100) - 1e-3f)
            << "the viewport is covered";
    }
    void Drag(Vector2 from, Vector2 by, int frames) {
        router->PointerDown(Screen(from));
        for (int f = 1; f <= frames; ++f) {
            router->PointerMove(Screen(from + by * (static_cast<float>(f) / static_cast<float>(frames))));
            scroll->Tick(kDt);
        }
        router->PointerUp(Screen(from + by));
    }
    int Settle() {
        int frames = 0;
        for (; scroll->moving() && frames < 1200; ++frames) scroll->Tick(kDt);
        return frames;
    }

    RectTransform* viewport = nullptr;
    ScrollRect* scroll = nullptr;
    RecyclingList* list = nullptr;
    std::map<RectTransform*, int> bound;
    int made = 0;
};

TEST_F(ScrollTest, TwentyThousandRowsKeepAHandfulOfViewsBoundToTheRightRows) {
    list->Reload(20000);
    EXPECT_EQ(list->viewCount(), 12) << "the 10 that fit and two more";
    ExpectShownRowsBound();
    EXPECT_EQ(list->ViewOf(12), nullptr);

    scroll->SetOffset({0, 1234});
    ExpectShownRowsBound();
    EXPECT_EQ(list->firstShown(), 12);

    list->ScrollTo(20000); // past the end: the last row sits at the bottom
    EXPECT_FLOAT_EQ(scroll->offset().y, 20000 * 100 - 1000);
    ExpectShownRowsBound();
    EXPECT_NEAR(DepthBelowTop(19999), 900, 0.05f);

    // The climb: from the bottom to row 10,000, two and a half rows below the top, over two seconds.
    bool done = false;
    list->ScrollTo(10000, 2, -2.5f, [&] { done = true; });
    for (int f = 0; f < 130 && !done; ++f) {
        scroll->Tick(kDt);
        ASSERT_EQ(list->viewCount(), 12);
        ExpectShownRowsBound();
    }
    EXPECT_TRUE(done);
    EXPECT_NEAR(DepthBelowTop(10000), 250, 0.05f);
    EXPECT_EQ(made, 12) << "no view was made after the first fill";

    // New data in place, and fewer rows than fit: the spare views go inactive.
    list->RefreshViews();
    ExpectShownRowsBound();
    list->Reload(4);
    EXPECT_EQ(list->shownCount(), 4);
    int active = 0;
    for (auto& [view, index] : bound) active += view->gameObject().activeSelf();
    EXPECT_EQ(active, 4);
    EXPECT_FLOAT_EQ(scroll->maxOffset().y, 0);
}

TEST_F(ScrollTest, DragsCoastAndSpringBackInsideTheEnds) {
    list->Reload(100); // 10,000 long: 9,000 of room
    const float max = scroll->maxOffset().y;
    ASSERT_FLOAT_EQ(max, 9000);

    // A quick flick up: the content follows the finger, then coasts on and stops.
    Drag({0, -300}, {0, 600}, 6);
    const float released = scroll->offset().y;
    EXPECT_NEAR(released, 500, 1) << "the finger's travel once the drag began (after its first step)";
    EXPECT_GT(scroll->velocity().y, 1000);
    int frames = Settle();
    EXPECT_LT(frames, 1200) << "it settles";
    EXPECT_GT(scroll->offset().y, released + 500) << "coasted";
    EXPECT_LE(scroll->offset().y, max);
    EXPECT_EQ(scroll->velocity(), Vector2(0));
    ExpectShownRowsBound();

    // Pulled down past the top: it lags the finger, and springs back to the top.
    scroll->SetOffset({0, 0});
    router->PointerDown(Screen({0, 0}));
    for (int f = 1; f <= 20; ++f) {
        router->PointerMove(Screen({0, -30.0f * static_cast<float>(f)}));
        scroll->Tick(kDt);
    }
    EXPECT_LT(scroll->offset().y, 0);
    EXPECT_GT(scroll->offset().y, -570 * 0.6f) << "resistance past the end";
    router->PointerUp(Screen({0, -600}));
    Settle();
    EXPECT_FLOAT_EQ(scroll->offset().y, 0);

    // Flung at the bottom end: it overshoots and comes back to the end.
    scroll->SetOffset({0, max - 100});
    Drag({0, -300}, {0, 600}, 4);
    bool overshot = false;
    for (int f = 0; f < 1200 && scroll->moving(); ++f) {
        scroll->Tick(kDt);
        overshot = overshot || scroll->offset().y > max;
    }
    EXPECT_TRUE(overshot);
    EXPECT_FLOAT_EQ(scroll->offset().y, max);
    ExpectShownRowsBound();

    // A finger on the coasting list stops it.
    scroll->SetOffset({0, 1000});
    Drag({0, -300}, {0, 600}, 4);
    router->PointerDown(Screen({0, 0}));
    scroll->Tick(kDt);
    EXPECT_EQ(scroll->velocity(), Vector2(0));
    router->PointerUp(Screen({0, 0}));
}

TEST_F(ScrollTest, TheMaskKeepsRowsOutsideTheViewportOutOfTheMeshAndFromPresses) {
    list->Reload(100);
    scroll->SetOffset({0, 50}); // rows 0 to 10 touch the viewport; row 11 lies wholly below it
    const CanvasMesh& mesh = canvas->mesh();
    EXPECT_EQ(mesh.quadCount(), 11) << "the rows that touch it (the clear backdrop has no quad)";
    for (const UIVertex& v : mesh.vertices) {
        EXPECT_FLOAT_EQ(v.clip[0], -300);
        EXPECT_FLOAT_EQ(v.clip[1], -500);
        EXPECT_FLOAT_EQ(v.clip[2], 300);
        EXPECT_FLOAT_EQ(v.clip[3], 500);
    }
    // Row 10 reaches 50 below the viewport: that part takes no press.
    EXPECT_EQ(HitName(Screen({0, -490})), "Row");
    EXPECT_EQ(HitName(Screen({0, -530})), "");

    viewport->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(canvas->mesh().quadCount(), 12);
    EXPECT_EQ(HitName(Screen({0, -530})), "Row");
}

} // namespace
} // namespace uitest
