// The skin screen drawn offscreen under the menu's light, as a player sees it: the centred group's
// harvester large and in its own colour, the locked group beside it a dark silhouette. Writes the
// picture to CROPLINE_CAPTURE_DIR (when set) for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "SkinScreenWorld.h"
#include "engine/core/Layers.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/CanvasModel.h"
#include "game/content/VisualScene.h"
#include "game/records/SkinData.h"
#include "game/skins/SkinGroupListLoader.h"

using namespace game;
using skintest::SkinScreenWorld;

namespace {

constexpr int kW = 540, kH = 960; // half the reference size

// Pixels passing `test` in a box of the reference column (centre and size in reference pixels).
int CountIn(const engine::Image& image, engine::Vector2 centre, engine::Vector2 size,
            const std::function<bool(std::array<std::uint8_t, 4>)>& test) {
    const float s = static_cast<float>(kH) / 1920;
    const int x0 = static_cast<int>(kW / 2.0f + (centre.x - size.x / 2) * s);
    const int x1 = static_cast<int>(kW / 2.0f + (centre.x + size.x / 2) * s);
    const int y0 = static_cast<int>(kH / 2.0f - (centre.y + size.y / 2) * s);
    const int y1 = static_cast<int>(kH / 2.0f - (centre.y - size.y / 2) * s);
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) n += test(image.At(x, y)) ? 1 : 0;
    return n;
}

} // namespace

TEST(SkinScreenRenderTest, TheCentredHarvesterStandsOutInItsColourAndALockedOneIsADarkSilhouette) {
    if (!rendertest::Gpu().device) GTEST_SKIP() << "no offscreen GL context: " << rendertest::Gpu().reason;
    // The game's catalogue with its first two groups open, the player on the second.
    SkinScreenWorld w(
        [] {
            auto list = SkinGroupListLoader::Load();
            for (int i = 0; i < 2; ++i)
                GameData::UnlockSkinGroup(list->AllGroups()[static_cast<std::size_t>(i)]->Id());
            return list;
        },
        "skins_farm");
    engine::RenderDevice& device = *rendertest::Gpu().device;
    device.settings = engine::RenderSettings();
    VisualScene::ApplyLook(device.settings);
    std::string error;
    auto target = engine::RenderTarget::Create(kW, kH, 0, error);
    ASSERT_TRUE(target) << error;
    ASSERT_TRUE(w.ui->EnableDrawing(error)) << error;
    engine::Input::FeedScreenSize(kW, kH);
    // The menu's world behind: the sky, and the menu's light (as the game scene authors them).
    auto& camera = w.scene->CreateGameObject("Camera").AddComponent<engine::Camera>();
    camera.clearFlags = engine::ClearFlags::Sky;
    camera.cullingMask = ~engine::Layers::Mask(engine::CanvasModel::UILayer());
    camera.transform().SetPosition({0, 76, -76});
    camera.transform().LookAt({0, 0, 0});
    auto& light = w.scene->CreateGameObject("MenuLight").AddComponent<engine::Light>();
    light.transform().SetEulerAngles({40, 160, 0});
    light.intensity = 0.95f;
    light.shadows = engine::LightShadows::None;

    w.PublishLevels({"", "skins_farm", "skins_neon"}, "L2");
    w.Frame();
    w.Open();
    w.RunFor(0.2f);
    device.Render(*w.scene, *target);
    engine::Image image;
    ASSERT_TRUE(device.ReadPixels(image));
    EXPECT_TRUE(image.SavePng("/tmp/cropline_skin_screen.png", error)) << error;
    if (const char* dir = std::getenv("CROPLINE_CAPTURE_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(image.SavePng(std::string(dir) + "/skin_screen.png", error)) << error;
    }

    const engine::Color paint = SkinSystem::CurrentSkin()->Color;
    auto painted = [&](std::array<std::uint8_t, 4> p) {
        // Lit, so darker or brighter than the paint, but of its hue: the same channel leads.
        const float r = p[0], g = p[1], b = p[2];
        const float pr = paint.r, pg = paint.g, pb = paint.b;
        const float lead = std::max({r, g, b}), paintLead = std::max({pr, pg, pb});
        const bool sameLead = (lead == r) == (paintLead == pr) && (lead == g) == (paintLead == pg) &&
                              (lead == b) == (paintLead == pb);
        return sameLead && lead - std::min({r, g, b}) > 60;
    };
    auto dark = [](std::array<std::uint8_t, 4> p) { return p[0] < 70 && p[1] < 70 && p[2] < 85; };
    const float rowY = 300;
    const int centre = CountIn(image, {0, rowY}, {420, 420}, painted);
    EXPECT_GT(centre, 2000) << "the centred harvester in its own colour";
    // The locked neighbour on the right, cut by the screen's edge: dark, not painted.
    EXPECT_GT(CountIn(image, {470, rowY - 60}, {140, 240}, dark), 600);
    EXPECT_LT(CountIn(image, {470, rowY - 60}, {140, 240}, painted), centre / 20);
}
