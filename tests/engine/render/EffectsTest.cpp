// Particles, culling groups and world text.
#include "RenderFixture.h"

namespace rendertest {
namespace {

TEST_F(RenderTest, ParticleBurstDrawsInOneCallFallsAndDies) {
    AddSun();
    AddCamera({0, 2, -8}, {0, 1, 0});
    GameObject& go = scene->CreateGameObject("Burst");
    go.transform().SetPosition({0, 2, 0});
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    // With no speed, radius or drag, all particles fall alike from the emitter, so checking
    // particle 0 is enough.
    ps.startSpeed = {0, 0};
    ps.shapeRadius = 0;
    ps.drag = 0;
    ps.startLifetime = {1, 1};
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.maxParticles = 25;
    ps.Emit(40); // more than the cap

    EXPECT_EQ(ps.particleCount(), 25);
    Frame();
    // All 25 particles go out as instances of one draw call, and nothing else in the scene draws.
    EXPECT_EQ(device().stats().drawCalls, 1);
    EXPECT_EQ(device().stats().instances, 25);

    // The expected fall is 0.5 * 9.81 * 0.25 = 1.23, so y is about 0.77; the tolerance leaves room
    // for stepwise integration.
    ps.Simulate(0.5f);
    // Half a second of free fall: g t^2 / 2 below the start, half way through the colours.
    EXPECT_NEAR(ps.particles()[0].position.y, 2 - 0.5f * 9.81f * 0.25f, 0.05f);
    // Half of the one-second life has passed, so red and alpha, both going from 1 to 0, stand at
    // 0.5.
    Color mid = ps.ParticleColor(0);
    EXPECT_NEAR(mid.r, 0.5f, 0.01f);
    EXPECT_NEAR(mid.a, 0.5f, 0.01f);

    // The total age is now 1.1 s, past the lifetime of 1, and an emptied system must not issue a
    // draw call.
    ps.Simulate(0.6f);
    EXPECT_EQ(ps.particleCount(), 0);
    Frame();
    EXPECT_EQ(device().stats().drawCalls, 0);
}

TEST_F(RenderTest, ParticlesEmitAtTheirRateWhilePlaying) {
    GameObject& go = scene->CreateGameObject("Stream");
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.rateOverTime = 20;
    ps.startLifetime = {10, 10};
    ps.Play();
    // Ten steps of 0.05 s at 20 per second give one particle a step, 10 in all. The lifetime of 10
    // outlasts the test, so none dies and spoils the count.
    for (int i = 0; i < 10; ++i) ps.Simulate(0.05f);
    EXPECT_EQ(ps.particleCount(), 10);
    // A plain Stop ends emission but keeps what is alive: still emitting, the next half second
    // would add 10 more. Stop(true) also clears them.
    ps.Stop();
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 10);
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

// Nothing draws a headless run: bursts and streams there make no particles.
TEST_F(RenderTest, HeadlessRunEmitsNoParticles) {
    ParticleSystem& ps = scene->CreateGameObject("Burst").AddComponent<ParticleSystem>();
    ps.rateOverTime = 20;
    ps.Play();
    // The flag is static, so it is put back before the test ends, or later tests in this process
    // would emit nothing.
    Application::isHeadless = true;
    ps.Emit(10);
    ps.EmitFrom({1, 0, 1}, {0, 1, 0}, 10);
    ps.Simulate(0.5f);
    Application::isHeadless = false;
    EXPECT_EQ(ps.particleCount(), 0);
    // The same system emits again at once, so the flag is consulted at emission and not fixed when
    // the component is made.
    ps.Emit(3);
    EXPECT_EQ(ps.particleCount(), 3);
}

// Each change of a sphere's visibility is reported once, when its camera renders.
TEST_F(RenderTest, CullingGroupReportsVisibilityChangesOnce) {
    Camera& cam = AddCamera({0, 0, 0}, {0, 0, 1});
    CullingGroup group;
    group.SetTargetCamera(&cam);
    int ahead = group.Add({{0, 0, 10}, 1});
    int behind = group.Add({{0, 0, -10}, 1});
    // Its centre is 50 past the far plane and its radius is 1, so no part of it reaches into view.
    int beyondFar = group.Add({{0, 0, cam.farClipPlane + 50}, 1});
    std::vector<CullingGroupEvent> events;
    group.onStateChanged = [&](const CullingGroupEvent& e) { events.push_back(e); };

    Frame();
    // Spheres start out as not visible, so the two hidden ones report nothing and only the one
    // ahead has changed.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].index, ahead);
    EXPECT_TRUE(events[0].hasBecomeVisible());

    events.clear();
    Frame();
    EXPECT_TRUE(events.empty()) << "nothing changed";

    cam.transform().LookAt({0, 0, -20}); // turn round
    Frame();
    ASSERT_EQ(events.size(), 2u);
    // Events come in index order within a frame: the sphere ahead was added before the one behind.
    EXPECT_EQ(events[0].index, ahead);
    EXPECT_TRUE(events[0].hasBecomeInvisible());
    EXPECT_EQ(events[1].index, behind);
    EXPECT_TRUE(events[1].hasBecomeVisible());
    EXPECT_FALSE(group.IsVisible(beyondFar));
    std::vector<int> visible;
    EXPECT_EQ(group.QueryIndices(true, visible), 1);
    EXPECT_EQ(visible, std::vector<int>{behind});

    // Another camera's frame does not move this group.
    events.clear();
    // This camera looks at the sphere ahead, so if it drove the group both near spheres would flip
    // and report.
    Camera& other = AddCamera({0, 0, 0}, {0, 0, 1});
    other.depth = 1;
    Frame();
    EXPECT_TRUE(events.empty());
}

TEST_F(RenderTest, NamePlateDrawsLegibleTextFacingTheCamera) {
    AddCamera({0, 1, -6}, {0, 1, 0});
    GameObject& go = scene->CreateGameObject("Plate");
    go.transform().SetPosition({0, 1, 0});
    go.transform().SetEulerAngles({0, 180, 0}); // facing away: the billboard turns it back
    TextMesh& text = go.AddComponent<TextMesh>();
    text.SetText("MMMM");
    text.SetCharacterSize(0.6f);
    text.color = {1, 1, 1, 1};
    Image image = Frame();
    Keep(image, "name_plate");
    auto white = [](std::array<std::uint8_t, 4> p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    int n = 0;
    // n keeps the number of white pixels, used below as the yardstick for the recoloured text.
    Vector2 c = Centroid(image, white, &n);
    ASSERT_GT(n, 40);
    // Centred on the object, wider than tall like a line of capitals.
    EXPECT_NEAR(c.x, kWidth / 2.0f, 3);
    EXPECT_NEAR(c.y, kHeight / 2.0f, 4);
    // The bounds start inside out, so the first white pixel found sets all four.
    int minX = kWidth, maxX = 0, minY = kHeight, maxY = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (white(image.At(x, y))) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_GT(maxX - minX, 2 * (maxY - minY));

    // The component's colour and outline reach the picture.
    text.color = {1, 0, 0, 1};
    text.outlineColor = {0, 1, 0, 1};
    text.outlineWidth = 0.3f;
    Image coloured = Frame();
    int red = 0, green = 0;
    Centroid(coloured, Reddish, &red);
    Centroid(
        coloured, [](std::array<std::uint8_t, 4> p) { return p[1] > 140 && p[0] < 90 && p[2] < 90; }, &green);
    // The same letters drawn white covered n pixels; with an outline added, red need only keep
    // over a third of that.
    EXPECT_GT(red, n / 3);
    EXPECT_GT(green, 20);

    // The plate is the only thing here that draws, so empty text must bring the frame down to no
    // draw calls.
    text.SetText("");
    Frame();
    EXPECT_EQ(device().stats().drawCalls, 0);
}

TEST(FontTest, MeasuresAndFallsBackForMissingGlyphs) {
    auto font = Font::Default();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_GT(font->MeasureWidth("WWW"), 2 * font->MeasureWidth("iii"));
    // A line break starts a new width: the result is that of the widest line, not the sum.
    EXPECT_FLOAT_EQ(font->MeasureWidth("ab\ncd"),
                    std::max(font->MeasureWidth("ab"), font->MeasureWidth("cd")));
    EXPECT_GT(font->GetGlyph(0x10FFFD).advance, 0) << "a private-use codepoint shows the replacement box";
    EXPECT_GT(font->MeasureWidth("Ünïcødé"), 0);
    std::string error;
    // A failed load returns null and fills in the error text; it does not hand back the default
    // font.
    EXPECT_EQ(Font::Load("/nonexistent.ttf", error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace rendertest
