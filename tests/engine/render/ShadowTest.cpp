// The sun's shadow: drawn at quality 1 and not at 0, only by casters, and where the sun puts it; a
// caster out of view is drawn into the shadow map only when its shadow can fall in view.
#include "RenderFixture.h"

namespace rendertest {
namespace {

TEST_F(RenderTest, ShadowFallsOnlyAtQualityOneAndOnlyFromCasters) {
    struct Case {
        const char* name;
        int quality;
        ShadowCasting casting;
        bool pass, darker;
    };
    const Case cases[] = {
        {"quality 1", 1, ShadowCasting::On, true, true},
        {"quality 1, caster off", 1, ShadowCasting::Off, true, false},
        {"quality 0", 0, ShadowCasting::On, false, false},
    };
    // The sun leans north, so a box 3 m up throws its shadow about 1.7 m north of its foot.
    AddSun({60, 0, 0});
    Camera& cam = AddCamera({0, 14, 0}, {0, 0, 0}, {0, 0, 1});
    GameObject& ground = scene->CreateGameObject("Ground");
    ground.AddComponent<MeshRenderer>(Mesh::Plane(20),
                                      Material::Create(ShaderKind::LitOpaque, {0.9f, 0.9f, 0.9f, 1}));
    MeshRenderer& box = AddBox({0, 3, 0}, {0.2f, 0.4f, 1, 1});
    const Vector3 shadowed{0, 0, 3 * std::tan(30 * math::Deg2Rad)}, lit{3, 0, 0};
    auto brightness = [&](const Image& image, const Vector3& world) {
        Vector3 s = cam.WorldToScreenPoint(world);
        auto p = image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
        return p[0] + p[1] + p[2];
    };
    for (const Case& c : cases) {
        Application::SetQualityLevel(c.quality);
        box.shadowCasting = c.casting;
        Image image = Frame();
        Keep(image, std::string("shadow_q") + std::to_string(c.quality) +
                        (c.casting == ShadowCasting::On ? "" : "_off"));
        EXPECT_EQ(device().stats().shadowPass, c.pass) << c.name;
        if (!c.pass) {
            EXPECT_EQ(device().stats().shadowDrawCalls, 0) << c.name;
        }
        int inShadow = brightness(image, shadowed), inSun = brightness(image, lit);
        if (c.darker) {
            EXPECT_LT(inShadow, inSun * 0.85) << c.name;
        } else {
            EXPECT_NEAR(inShadow, inSun, 12) << c.name;
        }
    }
}

// The game's view of a field, looking north and down, with the game's sun: it throws shadows
// 0.8 m long per metre of height toward the south-south-east, so into the view from beyond its far
// edge and away from it beyond its near one.
TEST_F(RenderTest, CastersOutOfViewAreDrawnIntoTheShadowMapOnlyWhenTheirShadowCanFallInView) {
    struct Case {
        const char* name;
        Vector3 at; // a box 3 m wide and 12 m tall stands on it
        bool drawn;
    };
    const Case cases[] = {
        {"north of the view, its shadow falling in", {0, 0, 67}, true},
        {"south-east of the view, its shadow falling away", {24, 0, -36}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>("RenderTest");
        AddSun({52, 150, 0}).shadowDistance = 200;
        Camera& cam = AddCamera({0, 64, -64}, {0, 0, 0});
        cam.fieldOfView = 36;
        scene->CreateGameObject("Ground").AddComponent<MeshRenderer>(
            Mesh::Plane(400), Material::Create(ShaderKind::LitOpaque, {0.9f, 0.9f, 0.9f, 1}));
        GameObject& box = scene->CreateGameObject("Box");
        box.transform().SetPosition(c.at + Vector3(0, 6, 0));
        box.transform().SetLocalScale({3, 12, 3});
        box.AddComponent<MeshRenderer>(Mesh::Cube(1),
                                       Material::Create(ShaderKind::LitOpaque, {0.2f, 0.4f, 1, 1}))
            .receiveShadows = false; // the ground alone receives
        Image image = Frame();
        Keep(image, std::string("shadow_out_of_view_") + (c.drawn ? "in" : "away"));
        for (const Vector3& corner : {c.at + Vector3(-1.5f, 12, -1.5f), c.at + Vector3(1.5f, 12, 1.5f),
                                      c.at + Vector3(-1.5f, 0, 1.5f), c.at + Vector3(1.5f, 0, -1.5f)}) {
            const Vector3 s = cam.WorldToScreenPoint(corner);
            ASSERT_TRUE(s.x < 0 || s.x >= kWidth || s.y < 0 || s.y >= kHeight)
                << "the box must stand out of view";
        }
        // The ground is drawn into the map too.
        EXPECT_EQ(device().stats().shadowDrawCalls, c.drawn ? 2 : 1);
        if (c.drawn) {
            // Where the shadow of the box's top lands, against open ground beside it.
            auto brightness = [&](const Vector3& world) {
                const Vector3 s = cam.WorldToScreenPoint(world);
                EXPECT_TRUE(s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight);
                const auto p = image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
                return p[0] + p[1] + p[2];
            };
            const Vector3 shadow = c.at + Vector3(4.7f, 0, -8.1f);
            EXPECT_LT(brightness(shadow), brightness(shadow + Vector3(8, 0, 0)) * 0.85);
        }
    }
}

} // namespace
} // namespace rendertest
