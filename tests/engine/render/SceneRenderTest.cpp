// What a camera shows: colours at the centre, which side of the picture the axes land on, depth
// order of cameras, culling masks, property blocks, blending order, the pieces of a long mesh and the
// PNG round trip.
#include <array>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "RenderFixture.h"

namespace rendertest {
namespace {

TEST_F(RenderTest, RedCubeAtTheCentreGivesRedCentrePixels) {
    AddSun();
    AddCamera({0, 3, -4}, {0, 0, 0});
    AddBox({0, 0, 0}, {1, 0, 0, 1});
    Image image = Frame();
    Keep(image, "red_cube");
    for (auto [dx, dy] : {std::pair{0, 0}, {-4, -4}, {4, 4}, {-4, 4}, {4, -4}})
        EXPECT_TRUE(Reddish(image.At(kWidth / 2 + dx, kHeight / 2 + dy))) << dx << "," << dy;
    EXPECT_FALSE(Reddish(image.At(2, 2)));
    EXPECT_FALSE(Reddish(image.At(kWidth - 3, kHeight - 3)));
}

// East is on the right and north up the screen, from above and from behind the player.
TEST_F(RenderTest, WorldAxesLandOnTheExpectedSideOfThePicture) {
    struct Case {
        const char* name;
        Vector3 camera, lookAt, up, box;
        bool right, top; // where the box's centre must land
        bool checkX, checkY;
    };
    const Case cases[] = {
        {"above, east", {0, 12, 0}, {0, 0, 0}, {0, 0, 1}, {3, 0, 0}, true, false, true, false},
        {"above, west", {0, 12, 0}, {0, 0, 0}, {0, 0, 1}, {-3, 0, 0}, false, false, true, false},
        {"above, north", {0, 12, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 3}, false, true, false, true},
        {"above, south", {0, 12, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, -3}, false, false, false, true},
        {"behind, east", {0, 5, -10}, {0, 0, 0}, {0, 1, 0}, {3, 0, 0}, true, false, true, false},
        {"behind, up", {0, 5, -10}, {0, 0, 0}, {0, 1, 0}, {0, 3, 0}, false, true, false, true},
    };
    AddSun();
    Camera& cam = AddCamera({0, 0, 0}, {0, 0, 1});
    MeshRenderer& box = AddBox({0, 0, 0}, {1, 0, 0, 1});
    for (const Case& c : cases) {
        cam.transform().SetPosition(c.camera);
        cam.transform().LookAt(c.lookAt, c.up);
        box.transform().SetPosition(c.box);
        int n = 0;
        Vector2 at = Centroid(Frame(), Reddish, &n);
        ASSERT_GT(n, 0) << c.name;
        if (c.checkX) {
            EXPECT_EQ(at.x > kWidth / 2.0f, c.right) << c.name << " x=" << at.x;
        }
        if (c.checkY) {
            EXPECT_EQ(at.y < kHeight / 2.0f, c.top) << c.name << " y=" << at.y;
        }
    }
}

bool Greenish(std::array<std::uint8_t, 4> p) {
    return p[1] > 140 && p[0] < 90 && p[2] < 90;
}

// A UI camera draws after the game camera over its picture with its own depth, and each camera
// draws only the layers of its mask.
TEST_F(RenderTest, CamerasRenderInDepthOrderWithTheirOwnLayers) {
    struct Case {
        const char* name;
        float uiDepth;
        bool uiEnabled;
        bool greenAtCentre, greenAnywhere;
    };
    const Case cases[] = {
        {"ui after game", 1, true, true, true},
        {"ui disabled", 1, false, false, false},
        {"ui before game", -1, true, false, false}, // the game camera's clear covers it
    };
    const int ui = 5;
    AddSun();
    Camera& game = AddCamera({0, 0, -5}, {0, 0, 0});
    game.cullingMask = ~Layers::Mask(ui);
    Camera& overlay = AddCamera({0, 0, -5}, {0, 0, 0});
    overlay.clearFlags = ClearFlags::Depth;
    overlay.cullingMask = Layers::Mask(ui);
    overlay.renderShadows = false;
    AddBox({0, 0, 0}, {1, 0, 0, 1});
    // Behind the red box: only a camera with its own depth shows it at the centre.
    AddBox({0, 0, 6}, {0, 1, 0, 1}, 2, ShaderKind::Unlit).gameObject().SetLayer(ui);
    for (const Case& c : cases) {
        overlay.depth = c.uiDepth;
        overlay.SetEnabled(c.uiEnabled);
        Image image = Frame();
        EXPECT_EQ(Greenish(image.At(kWidth / 2, kHeight / 2)), c.greenAtCentre) << c.name;
        int green = 0;
        Centroid(image, Greenish, &green);
        EXPECT_EQ(green > 0, c.greenAnywhere) << c.name;
        EXPECT_EQ(device().stats().cameras, c.uiEnabled ? 2 : 1) << c.name;
    }
}

TEST_F(RenderTest, PropertyBlocksOverrideASharedMaterialPerRenderer) {
    AddCamera({0, 10, 0}, {0, 0, 0}, {0, 0, 1});
    auto shared = Material::Create(ShaderKind::Unlit, {1, 0, 0, 1});
    MeshRenderer& left = AddBox({-2, 0, 0}, {});
    MeshRenderer& right = AddBox({2, 0, 0}, {});
    left.SetMaterial(shared);
    right.SetMaterial(shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {0, 1, 0, 1});
    right.SetPropertyBlock(block);
    Camera& cam = *scene->FindObjectOfType<Camera>();
    auto at = [&](const Image& image, MeshRenderer& r) {
        Vector3 s = cam.WorldToScreenPoint(r.transform().position() + Vector3(0, 0.5f, 0));
        return image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    Image image = Frame();
    EXPECT_TRUE(Reddish(at(image, left)));
    EXPECT_TRUE(Greenish(at(image, right)));
    right.SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_TRUE(Reddish(at(Frame(), right)));
}

// Two half-transparent quads over a blue wall: the nearer must be blended last, whichever was made first.
TEST_F(RenderTest, TransparentSurfacesBlendBackToFront) {
    AddCamera({0, 0, -6}, {0, 0, 0});
    AddBox({0, 0, 4}, {0, 0, 1, 1}, 6, ShaderKind::Unlit);
    auto quad = [&](Color c, float z) -> Transform& {
        GameObject& go = scene->CreateGameObject("Glass");
        go.transform().SetPosition({0, 0, z});
        go.AddComponent<MeshRenderer>(Mesh::Quad(2), Material::Create(ShaderKind::UnlitTransparent, c));
        return go.transform();
    };
    Transform& red = quad({1, 0, 0, 0.5f}, -1);
    Transform& green = quad({0, 1, 0, 0.5f}, 0);
    auto centre = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], centre[1] + 40) << "red is nearer";
    EXPECT_GT(centre[2], 40);
    red.SetPosition({0, 0, 0});
    green.SetPosition({0, 0, -1});
    centre = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[1], centre[0] + 40) << "green is nearer";
}

// A wall of twelve cubes 4 m apart, seen from above over its middle stretch: in pieces, only the
// cubes in view are drawn, and every one in view still shows.
TEST_F(RenderTest, ALongMeshInPiecesDrawsOnlyTheRunInView) {
    Camera& cam = AddCamera({0, 8, 0}, {0, 0, 0}, {0, 0, 1});
    for (bool inPieces : {false, true}) {
        SCOPED_TRACE(inPieces ? "in pieces" : "whole");
        MeshBuilder b;
        b.SetColor({1, 0, 0, 1});
        for (int i = 0; i < 12; ++i) {
            if (inPieces) b.NextPiece();
            b.Box({-22.0f + 4.0f * static_cast<float>(i), 0, 0}, Vector3(1));
        }
        GameObject& go = scene->CreateGameObject("Wall");
        go.AddComponent<MeshRenderer>(b.Build("wall"), Material::Create(ShaderKind::Unlit));
        Image image = Frame();
        int shown = 0;
        for (int i = 0; i < 12; ++i) {
            const Vector3 s = cam.WorldToScreenPoint({-22.0f + 4.0f * static_cast<float>(i), 0.5f, 0});
            if (s.x < 0 || s.x >= kWidth) continue;
            ++shown;
            EXPECT_TRUE(Reddish(image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)))) << i;
        }
        ASSERT_GT(shown, 0);
        ASSERT_LT(shown, 6);
        // Each cube is 12 triangles; the pieces at the edges of the view may be drawn too.
        if (inPieces) {
            EXPECT_GE(device().stats().triangles, 12L * shown);
            EXPECT_LE(device().stats().triangles, 12L * (shown + 2));
        } else {
            EXPECT_EQ(device().stats().triangles, 12L * 12);
        }
        EXPECT_EQ(device().stats().drawCalls, 1);
        scene->DestroyImmediate(go);
    }
}

// A capture written to PNG reads back as the frame, top row first.
TEST_F(RenderTest, CaptureWritesThePictureUpright) {
    AddCamera({0, 10, 0}, {0, 0, 0}, {0, 0, 1});
    AddBox({0, 0, 3}, {1, 0, 0, 1}, 1, ShaderKind::Unlit); // north: the top of the picture
    Image frame = Frame();
    std::string path = ::testing::TempDir() + "capture_test.png", error;
    ASSERT_TRUE(device().Capture(path, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    Image loaded{w, h, std::vector<std::uint8_t>(png, png + static_cast<std::size_t>(w) * h * 4)};
    stbi_image_free(png);
    EXPECT_EQ(loaded.pixels, frame.pixels);
    EXPECT_LT(Centroid(loaded, Reddish).y, kHeight / 2.0f);
    std::remove(path.c_str());
    EXPECT_FALSE(Image().SavePng(path, error));
}

} // namespace
} // namespace rendertest
