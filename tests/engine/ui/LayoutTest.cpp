// Anchors, pivots and sizes against the canvas at a phone-shaped and a wide window, the Transform's
// part in placement, and the layout step's bookkeeping: only what changed is laid out and rebuilt.
#include "UIFixture.h"

namespace uitest {
namespace {

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
    bool underReferenceArea;
    Rect phone; // screen pixels at 540 x 960 (scale 0.5)
    Rect wide;  // at 1920 x 1080 (scale 0.5625; the canvas is 3413 reference pixels wide)
};

const LayoutCase kCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {200, 100},
     {0, 0},
     false,
     {220, 455, 100, 50},
     {903.75f, 511.875f, 112.5f, 56.25f}},
    {"stretched with inset",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -40},
     {0, 0},
     false,
     {10, 10, 520, 940},
     {11.25f, 11.25f, 1897.5f, 1057.5f}},
    {"top-left corner",
     {0, 1},
     {0, 1},
     {0, 1},
     {300, 120},
     {40, -40},
     false,
     {20, 880, 150, 60},
     {22.5f, 990, 168.75f, 67.5f}},
    {"bottom strip",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {-100, 200},
     {0, 50},
     false,
     {25, 25, 490, 100},
     {28.125f, 28.125f, 1863.75f, 112.5f}},
    // A wide window keeps the phone's column centred; its left edge is not the window's.
    {"left edge of the reference area",
     {0, 0.5f},
     {0, 0.5f},
     {0, 0.5f},
     {100, 100},
     {0, 0},
     true,
     {0, 455, 50, 50},
     {656.25f, 511.875f, 56.25f, 56.25f}},
};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

TEST_F(UITest, AnchorsAndPivotsPlaceRectanglesOnPhoneAndWideScreens) {
    std::vector<RectTransform*> rects;
    for (const LayoutCase& c : kCases) {
        RectTransform& rt =
            Add(c.name, c.sizeDelta, c.position, c.underReferenceArea ? &canvas->referenceArea() : nullptr);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rects.push_back(&rt);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        ExpectRect(ScreenRect(*rects[i]), kCases[i].phone, kCases[i].name);
    canvas->SetScreenSize(1920, 1080);
    EXPECT_NEAR(canvas->size().x, 1920 / 0.5625f, 0.01f);
    for (std::size_t i = 0; i < rects.size(); ++i)
        ExpectRect(ScreenRect(*rects[i]), kCases[i].wide, kCases[i].name);
}

TEST_F(UITest, ExpandModeKeepsTheReferenceColumnOnANarrowScreen) {
    canvas->scaleMode = ScaleMode::Expand;
    canvas->SetScreenSize(450, 1000); // narrower than 9:16: matching the height would cut the sides
    RectTransform& area = canvas->referenceArea();
    Rect r = ScreenRect(area);
    EXPECT_NEAR(r.x, 0, 0.01f);
    EXPECT_NEAR(r.width, 450, 0.01f);
    EXPECT_NEAR(r.height, 800, 0.01f);
}

TEST_F(UITest, NestedRectanglesFollowTheParentsRectangleAndTransform) {
    RectTransform& parent = Add("Parent", {600, 400}, {-300, -200});
    parent.SetPivot({0, 0});
    RectTransform& child = Add("Child", {0, 0}, {0, 0}, &parent);
    child.SetAnchors({0.5f, 0.5f}, {1, 1}); // the parent's top-right quarter
    ExpectRect(ScreenRect(child), {270, 480, 150, 100}, "quarter");

    // Scaling the parent's Transform scales about its pivot; the child's rectangle size is unchanged.
    parent.transform().SetLocalScale({2, 2, 1});
    ExpectRect(ScreenRect(child), {420, 580, 300, 200}, "scaled");
    EXPECT_EQ(child.rect().size(), Vector2(300, 200));
    Vector2 local;
    ASSERT_TRUE(child.ScreenPointToLocal({570, 680}, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);

    // Resizing the parent moves the stretched child with it.
    parent.transform().SetLocalScale({1, 1, 1});
    parent.SetSizeDelta({800, 400});
    ExpectRect(ScreenRect(child), {320, 480, 200, 100}, "resized");
}

// A rectangle anchored at one point answers its size without a layout pass; its corners still
// come from the layout, so a move made just before is where they are.
TEST_F(UITest, APointAnchoredRectangleAnswersItsSizeAndCornersCurrentAfterEveryChange) {
    RectTransform& plate = Add("Plate", {390, 58}, {0, 0});
    plate.SetAnchors({0, 1}, {0, 1});
    plate.SetPivot({0, 0});
    canvas->mesh();
    plate.SetSizeDelta({200, 80});
    plate.SetPivot({1, 0.5f});
    EXPECT_EQ(plate.rect(), (Rect{-200, -40, 200, 80}));

    plate.SetAnchoredPosition({400, -100});
    Vector3 corners[4];
    plate.GetWorldCorners(corners);
    // Its right-hand middle is 400 right of the canvas's top-left corner and 100 down.
    const Vector3 rightMiddle = (corners[2] + corners[3]) * 0.5f;
    const Rect area = root->rect();
    const Vector3 expected = Vector3(canvas->transform().localToWorldMatrix() *
                                     Vector4(area.xMin() + 400, area.yMax() - 100, 0, 1));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rightMiddle[k], expected[k], 1e-3f) << "axis " << k;
}

TEST_F(UITest, OnlyChangedWidgetsAreLaidOutAndTheMeshRebuildsOnlyOnChange) {
    RectTransform& a = Add("A", {100, 100}, {-200, 0});
    RectTransform& b = Add("B", {100, 100}, {200, 0});
    a.gameObject().AddComponent<UIImage>();
    UIImage& bImage = b.gameObject().AddComponent<UIImage>();
    canvas->mesh();
    std::uint64_t rebuilds = canvas->rebuildCount();
    std::uint32_t aVersion = a.transform().Version();

    for (int frame = 0; frame < 5; ++frame) canvas->mesh(); // nothing changed
    EXPECT_EQ(canvas->rebuildCount(), rebuilds);

    b.SetAnchoredPosition({250, 0});
    canvas->mesh();
    EXPECT_EQ(canvas->rebuildCount(), rebuilds + 1);
    EXPECT_EQ(a.transform().Version(), aVersion) << "a sibling's change laid A out again";

    bImage.SetColor({1, 0, 0, 1});
    canvas->mesh();
    EXPECT_EQ(canvas->rebuildCount(), rebuilds + 2);
    bImage.SetColor({1, 0, 0, 1}); // the same colour again
    canvas->mesh();
    EXPECT_EQ(canvas->rebuildCount(), rebuilds + 2);
}

TEST_F(UITest, HierarchyChangesMadeThroughTheTransformAreNoticed) {
    AddImage("Target", {200, 200});
    Vector2 centre = Screen({0, 0});
    EXPECT_EQ(HitName(centre), "Target");

    // Reparented with the Transform alone, an object joins the canvas it now sits in.
    GameObject& loose = scene->CreateGameObject("Loose");
    loose.AddComponent<RectTransform>().SetSizeDelta({50, 50});
    loose.AddComponent<UIImage>();
    EXPECT_EQ(HitName(centre), "Target");
    loose.transform().SetParent(&root->transform(), false);
    EXPECT_EQ(HitName(centre), "Loose");

    loose.transform().SetSiblingIndex(0); // now drawn first, under the target
    EXPECT_EQ(HitName(centre), "Target");
    scene->Find("Target")->SetActive(false);
    EXPECT_EQ(HitName(centre), "Loose");
    scene->DestroyImmediate(loose);
    EXPECT_EQ(HitName(centre), "");
}

} // namespace
} // namespace uitest

namespace uitest {
namespace {

TEST_F(UITest, GroupAlphaMultipliesDownTheTreeIntoTheMesh) {
    RectTransform& outer = Add("Outer", {400, 400});
    outer.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& inner = Add("Inner", {200, 200}, {0, 0}, &outer);
    CanvasGroup& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    inner.gameObject().AddComponent<UIImage>().SetColor({1, 1, 1, 0.8f});
    const CanvasMesh& mesh = canvas->mesh();
    ASSERT_EQ(mesh.quadCount(), 1u);
    EXPECT_EQ(mesh.vertices[0].rgba[3], 51) << "0.8 x 0.5 x 0.5";
    innerGroup.SetAlpha(0);
    EXPECT_EQ(canvas->mesh().quadCount(), 0u) << "an invisible subtree costs no quads";
}

TEST_F(UITest, BatchesSplitOnlyWhereTheSpriteTextureChanges) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    auto first = Texture::FromPixels(1, 1, white), second = Texture::FromPixels(1, 1, white);
    AddImage("SpriteA", {100, 100}, {-300, 0}).SetSprite(first);
    Add("Label", {300, 100}).gameObject().AddComponent<Text>().SetText("Ok");
    AddImage("Plain", {100, 100});
    AddImage("SpriteA again", {100, 100}, {100, 0}).SetSprite(first);
    AddImage("SpriteB", {100, 100}, {300, 0}).SetSprite(second);
    AddImage("Plain after", {100, 100}, {300, 300});
    const CanvasMesh& mesh = canvas->mesh();
    ASSERT_EQ(mesh.batches.size(), 2u);
    EXPECT_EQ(mesh.batches[0].sprite, first.get());
    EXPECT_EQ(mesh.batches[1].sprite, second.get());
    EXPECT_EQ(mesh.batches[1].quadCount, 2u);
}

} // namespace
} // namespace uitest
