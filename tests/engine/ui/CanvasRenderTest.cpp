// A canvas drawn offscreen: a rounded panel, a ring with a radial fill and Cyrillic text with an
// outline, in one draw call; and 3D models in a canvas: a lit cube between two panels (over the first,
// under the second), a second cube behind it that the depth test hides where they overlap, and a
// masked viewport that cuts its content at its edges. Checks the pixels a player would notice and
// writes the pictures to /tmp (and CROPLINE_CAPTURE_DIR) for people to look at.
#include "UIFixture.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/UISystem.h"

namespace uitest {
namespace {

constexpr int kW = 360, kH = 640; // a third of the reference size

class CanvasRenderTest : public UITest {
protected:
    void SetUp() override {
        if (!rendertest::Gpu().device)
            GTEST_SKIP() << "no offscreen GL context: " << rendertest::Gpu().reason;
        if (!Font::Default(true)) GTEST_SKIP() << "DejaVu Sans Bold is missing (fonts-dejavu-core)";
        UITest::SetUp();
        std::string error;
        target = RenderTarget::Create(kW, kH, 0, error);
        ASSERT_TRUE(target) << error;
        renderer = CanvasRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        renderer.reset();
        target.reset();
        UITest::TearDown();
    }
    Image Frame() {
        RenderDevice& device = *rendertest::Gpu().device;
        device.Render(*scene, *target); // no camera: clears the target and makes it the one read back
        renderer->DrawAll(*scene, *target);
        Image image;
        EXPECT_TRUE(device.ReadPixels(image));
        return image;
    }
    // The pixel (from the top-left) at a canvas point.
    static std::array<std::uint8_t, 4> At(const Image& image, Vector2 canvasPoint) {
        int x = static_cast<int>(static_cast<float>(kW) / 2 + canvasPoint.x / 3);
        int y = static_cast<int>(static_cast<float>(kH) / 2 - canvasPoint.y / 3);
        return image.At(x, y);
    }
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<CanvasRenderer> renderer;
};

bool Near(std::array<std::uint8_t, 4> p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

TEST_F(CanvasRenderTest, ShapesAndCyrillicTextDrawCrispInOneCall) {
    RectTransform& back = Add("Backdrop", {0, 0});
    back.Stretch();
    back.gameObject().AddComponent<UIImage>().SetColor({0.12f, 0.14f, 0.2f, 1});

    UIImage& panel = AddImage("Panel", {800, 500}, {0, 450});
    panel.SetShape(ImageShape::RoundedRectangle);
    panel.SetCornerRadius(80);
    panel.SetColor({0.96f, 0.76f, 0.2f, 1});
    Text& title = Add("Title", {700, 200}, {0, 0}, panel.rectTransform()).gameObject().AddComponent<Text>();
    title.SetText("Поле 3");
    title.SetFontSize(130);
    title.SetColor({0.35f, 0.17f, 0.05f, 1});

    UIImage& track = AddImage("Track", {400, 400}, {0, -250});
    track.SetShape(ImageShape::Ring);
    track.SetThickness(60);
    track.SetColor({1, 1, 1, 0.15f});
    UIImage& timer = AddImage("Timer", {400, 400}, {0, -250});
    timer.SetShape(ImageShape::Ring);
    timer.SetThickness(60);
    timer.SetFillMethod(FillMethod::Radial);
    timer.SetFillAmount(0.75f);
    timer.SetColor({0.3f, 0.85f, 0.45f, 1});

    UIImage& barTrack = AddImage("BarTrack", {800, 80}, {0, -540});
    barTrack.SetShape(ImageShape::RoundedRectangle);
    barTrack.SetCornerRadius(40);
    barTrack.SetColor({1, 1, 1, 0.15f});
    UIImage& bar = AddImage("Bar", {800, 80}, {0, -540});
    bar.SetShape(ImageShape::RoundedRectangle);
    bar.SetCornerRadius(40);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.4f); // up to x = -80
    bar.SetColor({1, 0.55f, 0.1f, 1});

    Text& hello = Add("Hello", {1000, 160}, {0, -750}).gameObject().AddComponent<Text>();
    hello.SetText("Привет, мир!");
    hello.SetFontSize(110);
    hello.SetOutlineColor({0, 0, 0, 1});
    hello.SetOutlineWidth(0.25f);
    hello.SetUnderlayColor({0, 0, 0, 0.5f});
    hello.SetUnderlayOffset({6, -8});

    Image image = Frame();
    std::string error;
    EXPECT_TRUE(image.SavePng("/tmp/cropline_ui_canvas.png", error)) << error;
    if (const char* dir = std::getenv("CROPLINE_CAPTURE_DIR")) {
        EXPECT_TRUE(image.SavePng(std::string(dir) + "/ui_canvas.png", error)) << error;
    }

    EXPECT_EQ(renderer->stats().drawCalls, 1) << "shapes and glyphs share one batch";
    EXPECT_TRUE(Near(At(image, {-300, 620}), 245, 194, 51)) << "inside the panel";
    EXPECT_TRUE(Near(At(image, {-395, 695}), 31, 36, 51)) << "outside its rounded corner";
    // The panel's left edge (x = -400 lands at 46.7 px) is a blend, not a step.
    auto edge = image.At(46, 170);
    EXPECT_GT(edge[0], 31 + 20);
    EXPECT_LT(edge[0], 245 - 20);

    const float r = 170 * 0.7071f; // the middle of the ring's band, at 45 degrees
    EXPECT_TRUE(Near(At(image, {r, -250 + r}), 77, 217, 115)) << "filled, clockwise from the top";
    EXPECT_TRUE(Near(At(image, {-r, -250 - r}), 77, 217, 115)) << "filled, three quarters round";
    auto unfilled = At(image, {-r, -250 + r});
    EXPECT_LT(unfilled[1], 100) << "the last quarter is only the faint track";
    EXPECT_GT(unfilled[0], 31 + 10);
    EXPECT_TRUE(Near(At(image, {0, -250}), 31, 36, 51)) << "the ring's hole";

    EXPECT_TRUE(Near(At(image, {-300, -540}), 255, 140, 26)) << "the bar's filled part";
    EXPECT_LT(At(image, {0, -540})[0], 120) << "beyond the fill: the track";

    int face = 0, outline = 0;
    for (int y = 540; y < 600; ++y)
        for (int x = 0; x < kW; ++x) {
            auto p = image.At(x, y);
            face += p[0] > 220 && p[1] > 220 && p[2] > 220;
            outline += p[0] < 12 && p[1] < 12 && p[2] < 12;
        }
    EXPECT_GT(face, 400) << "white glyph faces";
    EXPECT_GT(outline, 200) << "dark outlines around them";
    int title_ink = 0;
    for (int y = 140; y < 200; ++y)
        for (int x = 60; x < 300; ++x) title_ink += Near(image.At(x, y), 89, 43, 13, 20);
    EXPECT_GT(title_ink, 300) << "the panel's title";

    // A frame with nothing changed neither rebuilds nor uploads.
    std::uint64_t rebuilds = canvas->rebuildCount();
    Frame();
    EXPECT_EQ(canvas->rebuildCount(), rebuilds);
    EXPECT_EQ(renderer->stats().uploads, 0);
    timer.SetFillAmount(0.5f);
    Frame();
    EXPECT_EQ(renderer->stats().uploads, 1);
}

// The same target, drawn through the UI system's pass over a world camera's picture, so the canvas's
// models go through the render device.
class CanvasModelRenderTest : public CanvasRenderTest {
protected:
    void SetUp() override {
        CanvasRenderTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        ui = &scene->CreateGameObject("UISystem").AddComponent<UISystem>();
        ASSERT_TRUE(ui->EnableDrawing(error)) << error;
        // The world: a camera that leaves the UI layer to the canvas, and the sun.
        Camera& camera = scene->CreateGameObject("Camera").AddComponent<Camera>();
        camera.clearFlags = ClearFlags::SolidColor;
        camera.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        camera.cullingMask = ~Layers::Mask(CanvasModel::UILayer());
        camera.renderShadows = false;
        scene->CreateGameObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
    }
    CanvasModel& Cube(const char* name, Vector2 at, float depth, Color color,
                      RectTransform* parent = nullptr) {
        CanvasModel& model = CanvasModel::Create(*scene, name, parent ? *parent : *root, 400);
        model.rectTransform().SetAnchoredPosition(at);
        GameObject& cube = scene->CreateGameObject(std::string(name) + " mesh", &model.content());
        cube.SetLayer(CanvasModel::UILayer());
        cube.AddComponent<MeshRenderer>(Mesh::Cube(1), Material::Create(ShaderKind::LitOpaque, color));
        model.content().SetLocalPosition({0, 0, depth});
        model.content().SetLocalEulerAngles({-25, 35, 0}); // the top turned to the viewer
        return model;
    }
    UISystem* ui = nullptr;
};

bool Greenish(std::array<std::uint8_t, 4> p) {
    return p[1] > p[0] + 40 && p[1] > p[2] + 40;
}
bool Yellowish(std::array<std::uint8_t, 4> p) {
    return p[0] > 120 && p[1] > 120 && p[2] + 60 < p[1];
}

TEST_F(CanvasModelRenderTest, AModelDrawsBetweenThePanelsAroundItAndMasksCut) {
    AddImage("Under", {800, 800}, {0, 300}).SetColor({40 / 255.0f, 80 / 255.0f, 220 / 255.0f, 1});
    Cube("Near", {0, 300}, 0, {0.25f, 0.8f, 0.3f, 1});
    Cube("Far", {250, 300}, 800, {0.95f, 0.85f, 0.2f, 1}); // later in the hierarchy, behind
    AddImage("Over", {300, 300}, {-150, 550}).SetColor({230 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1});

    RectTransform& viewport = Add("Viewport", {600, 300}, {0, -600});
    viewport.gameObject().AddComponent<RectMask>();
    AddImage("Inside", {1000, 1000}, {0, 0}, &viewport).SetColor({1, 1, 1, 1});
    Cube("Masked", {300, 0}, 0, {0.25f, 0.8f, 0.3f, 1}, &viewport); // reaches past the mask's right edge

    RenderDevice& device = *rendertest::Gpu().device;
    device.Render(*scene, *target);
    Image image;
    ASSERT_TRUE(device.ReadPixels(image));
    std::string error;
    EXPECT_TRUE(image.SavePng("/tmp/cropline_ui_models.png", error)) << error;
    if (const char* dir = std::getenv("CROPLINE_CAPTURE_DIR")) {
        EXPECT_TRUE(image.SavePng(std::string(dir) + "/ui_models.png", error)) << error;
    }

    EXPECT_EQ(ui->lastStats().models, 3);
    EXPECT_EQ(ui->lastStats().drawCalls, 2) << "the models split the 2D batch in two";
    EXPECT_TRUE(Greenish(At(image, {0, 200}))) << "the near cube over the first panel";
    EXPECT_TRUE(Near(At(image, {-100, 450}), 230, 40, 40)) << "the second panel over the cube";
    EXPECT_TRUE(Near(At(image, {-350, 650}), 40, 80, 220)) << "the first panel beside the cube";
    EXPECT_TRUE(Greenish(At(image, {160, 300}))) << "the far cube hidden behind the near one";
    EXPECT_TRUE(Yellowish(At(image, {420, 300}))) << "the far cube where nothing is in front";
    EXPECT_TRUE(Near(At(image, {0, -600}), 255, 255, 255)) << "inside the mask";
    EXPECT_TRUE(Near(At(image, {0, -800}), 26, 26, 26)) << "below the mask: cut";
    EXPECT_TRUE(Near(At(image, {-380, -600}), 26, 26, 26)) << "beside the mask: cut";
    EXPECT_TRUE(Greenish(At(image, {250, -600}))) << "the masked cube inside the mask";
    EXPECT_TRUE(Near(At(image, {360, -600}), 26, 26, 26)) << "the masked cube past the mask: scissored";
}

} // namespace
} // namespace uitest
