// The sun's shadow: drawn at quality 1 and not at 0, only by casters, and where the sun puts it.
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

} // namespace
} // namespace rendertest
