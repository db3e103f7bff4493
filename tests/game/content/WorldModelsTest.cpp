// The field's long meshes, the border hedge and the soil under the crops, are built in pieces so a
// frame draws only the stretch in view: from the game camera, in pieces or drawn whole, they show
// the same picture, and in pieces they draw a fraction of their triangles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderFixture.h"
#include "game/content/SkinModels.h"
#include "game/content/WorldModels.h"

namespace {

using namespace rendertest;

class WorldModelsTest : public RenderTest {
protected:
    struct Shot {
        Image image;
        long triangles = 0;
    };
    // `mesh` seen as the game camera sees the field, 90 m away looking north and down at `target`.
    Shot Look(const std::shared_ptr<Mesh>& mesh, const Vector3& target) {
        scene = std::make_unique<Scene>("WorldModelsTest");
        AddCamera(target + Vector3(0, 64, -64), target).fieldOfView = 36;
        AddSun({52, 150, 0});
        scene->CreateGameObject("Model").AddComponent<MeshRenderer>(mesh,
                                                                    game::SkinModels::DefaultMaterial());
        Shot shot;
        shot.image = Frame();
        shot.triangles = device().stats().triangles;
        return shot;
    }
    static std::shared_ptr<Mesh> Whole(const std::shared_ptr<Mesh>& mesh) {
        auto whole = std::make_shared<Mesh>(mesh->name);
        whole->positions = mesh->positions;
        whole->colors = mesh->colors;
        whole->indices = mesh->indices;
        whole->MarkChanged();
        return whole;
    }
};

TEST_F(WorldModelsTest, LongMeshesInPiecesShowTheSamePictureForAFractionOfTheirTriangles) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        std::vector<Vector3> targets; // where the camera looks
    };
    // The longest field's walls, one along each axis, and the soil of a field of 5 m tiles.
    std::vector<Vector3> tiles;
    std::vector<Color> tints;
    for (int x = 0; x < 80; ++x)
        for (int z = 0; z < 80; ++z) {
            tiles.push_back(
                {-197.5f + 5.0f * static_cast<float>(x), 0, -197.5f + 5.0f * static_cast<float>(z)});
            tints.push_back({0.5f + 0.005f * static_cast<float>(x), 0.4f, 0.25f, 1});
        }
    const Case cases[] = {
        {"hedge along x",
         game::WorldModels::Block(game::WorldModels::BlockLook::Hedge, {409, 2.5f, 2}, {1, 1, 1, 1}, 7),
         {{-190, 0, 0}, {0, 0, 0}, {37, 0, 0}, {200, 0, 0}}},
        {"hedge along z",
         game::WorldModels::Block(game::WorldModels::BlockLook::Hedge, {2, 2.5f, 409}, {1, 1, 1, 1}, 8),
         {{0, 0, -200}, {0, 0, -41}, {0, 0, 120}}},
        {"soil",
         game::WorldModels::SoilPatches(tiles, tints, 5),
         {{-150, 0, -150}, {10, 0, 20}, {190, 0, 190}}},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.mesh->pieces.size(), 10u) << c.name;
        const auto whole = Whole(c.mesh);
        for (const Vector3& target : c.targets) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(target.x) + ", " +
                         std::to_string(target.z));
            const Shot pieces = Look(c.mesh, target), all = Look(whole, target);
            EXPECT_EQ(pieces.image.pixels, all.image.pixels);
            EXPECT_LT(pieces.triangles * 3, all.triangles);
        }
    }
}

} // namespace
