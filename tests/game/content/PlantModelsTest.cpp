// The crop models' lean stand-ins, for every kind the game ships and one it does not know: each
// is cheap, and from the game camera at the distances the field draws it covers the same ground in
// the same colours as the model.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/RenderFixture.h"
#include "game/content/PlantMeshes.h"
#include "game/content/PlantModels.h"
#include "game/records/PlantData.h"
#include "game/records/PlantDataLoader.h"

namespace {

using namespace rendertest;

// What a crop puts on screen: how many pixels, their mean colour, where their middle is.
struct Look {
    int pixels = 0;
    float r = 0, g = 0, b = 0;
    Vector2 middle{0};
};

class PlantModelsTest : public RenderTest {
protected:
    // The crop as the game camera sees it `distance` metres away in a 540x960 window: looking north
    // and 45 degrees down, at the same pixels per metre in this smaller picture. Four turns of the
    // crop, side by side.
    Look Shoot(const std::shared_ptr<Mesh>& mesh, float distance) {
        scene = std::make_unique<Scene>("PlantModelsTest");
        const float range = distance * static_cast<float>(kHeight) / 960.0f;
        Camera& cam = AddCamera(Vector3(0, 0.5f + range * 0.7071f, -range * 0.7071f), {0, 0.5f, 0});
        cam.fieldOfView = 36;
        cam.backgroundColor = {0, 0, 1, 1};
        AddSun({52, 150, 0}).shadows = LightShadows::None;
        auto& batch = scene->CreateGameObject("Crops").AddComponent<InstancedBatch>(
            mesh, game::PlantMeshes::Material());
        for (int turn = 0; turn < 4; ++turn)
            batch.Add(Vector3(-2.25f + 1.5f * static_cast<float>(turn), 0, 0),
                      math::AngleAxis(90.0f * static_cast<float>(turn) + 20, {0, 1, 0}));
        const Image image = Frame();
        Look look;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto p = image.At(x, y);
                if (p[0] < 8 && p[1] < 8 && p[2] > 245) continue; // the sky-blue background
                ++look.pixels;
                look.r += p[0];
                look.g += p[1];
                look.b += p[2];
                look.middle += Vector2(static_cast<float>(x), static_cast<float>(y));
            }
        if (look.pixels > 0) {
            const float n = static_cast<float>(look.pixels);
            look.r /= n;
            look.g /= n;
            look.b /= n;
            look.middle /= n;
        }
        return look;
    }
};

TEST_F(PlantModelsTest, EveryCropCarriesALeanStandInThatLooksTheSameFromTheGameCamera) {
    engine::Resources::SetRoot(CROPLINE_ASSETS_DIR);
    auto kinds = game::PlantDataLoader::LoadAll();
    ASSERT_GE(kinds.size(), 8u);
    auto unknown = std::make_shared<game::PlantData>("nettle");
    unknown->_color = {0.8f, 0.3f, 0.5f, 1};
    unknown->_accentColor = {0.3f, 0.6f, 0.3f, 1};
    kinds.push_back(unknown);
    for (const auto& kind : kinds)
        for (int variant = 0; variant < 2; ++variant) {
            SCOPED_TRACE(kind->Id() + " " + std::to_string(variant));
            auto full = game::PlantModels::Plant(*kind, variant);
            ASSERT_TRUE(full->lean);
            const std::shared_ptr<Mesh> lean = full->lean;
            EXPECT_GE(lean->triangleCount(), 40);
            EXPECT_LE(lean->triangleCount(), 60);
            // Shot without the stand-in, the model is drawn whatever the distance.
            full->lean = nullptr;
            for (float distance : {75.0f, 120.0f}) {
                const Look a = Shoot(full, distance), b = Shoot(lean, distance);
                ASSERT_GT(a.pixels, 0);
                EXPECT_NEAR(static_cast<float>(b.pixels) / static_cast<float>(a.pixels), 1.0f, 0.2f)
                    << distance;
                EXPECT_NEAR(b.r, a.r, 14) << distance;
                EXPECT_NEAR(b.g, a.g, 14) << distance;
                EXPECT_NEAR(b.b, a.b, 14) << distance;
                EXPECT_NEAR(b.middle.x, a.middle.x, 1.5f) << distance;
                EXPECT_NEAR(b.middle.y, a.middle.y, 1.5f) << distance;
            }
        }
}

} // namespace
