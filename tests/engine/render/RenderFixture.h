#pragma once
// A GL context and device shared by the render tests, a fresh scene per test, and helpers to build
// small scenes and read their pixels. Without a context the tests skip, saying why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace rendertest {

using namespace engine;

struct Shared {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<RenderDevice> device;
    std::string reason;
};

inline Shared& Gpu() {
    static Shared s = [] {
        Shared g;
        g.context = OffscreenContext::Create(64, 64, g.reason);
        if (g.context) g.device = RenderDevice::Create(g.reason);
        if (!g.device) g.context.reset();
        return g;
    }();
    return s;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 200;

    void SetUp() override {
        if (!Gpu().device) GTEST_SKIP() << "no offscreen GL context: " << Gpu().reason;
        Application::ResetForTests();
        scene = std::make_unique<Scene>("RenderTest");
        std::string error;
        target = RenderTarget::Create(kWidth, kHeight, 0, error);
        ASSERT_TRUE(target) << error;
        device().settings = RenderSettings();
        device().settings.fog = false;
    }
    void TearDown() override {
        scene.reset();
        Application::ResetForTests();
    }

    RenderDevice& device() { return *Gpu().device; }

    // A camera at `position` looking at `target`, plain dark background.
    Camera& AddCamera(const Vector3& position, const Vector3& lookAt, const Vector3& up = math::Up) {
        GameObject& go = scene->CreateGameObject("Camera");
        auto& cam = go.AddComponent<Camera>();
        go.transform().SetPosition(position);
        go.transform().LookAt(lookAt, up);
        cam.clearFlags = ClearFlags::SolidColor;
        cam.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        return cam;
    }
    Light& AddSun(const Vector3& euler = {60, 30, 0}) {
        GameObject& go = scene->CreateGameObject("Sun");
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Light>();
    }
    MeshRenderer& AddBox(const Vector3& position, Color color, float size = 1,
                         ShaderKind kind = ShaderKind::LitOpaque) {
        GameObject& go = scene->CreateGameObject("Box");
        go.transform().SetPosition(position);
        return go.AddComponent<MeshRenderer>(Mesh::Cube(size), Material::Create(kind, color));
    }

    Image Frame() {
        device().Render(*scene, *target);
        Image image;
        EXPECT_TRUE(device().ReadPixels(image));
        return image;
    }
    // Writes the picture under CROPLINE_CAPTURE_DIR (when set) for people to look at.
    static void Keep(const Image& image, const std::string& name) {
        const char* dir = std::getenv("CROPLINE_CAPTURE_DIR");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(image.SavePng(std::string(dir) + "/" + name + ".png", error)) << error;
    }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<RenderTarget> target;
};

inline bool Reddish(std::array<std::uint8_t, 4> p) {
    return p[0] > 140 && p[1] < 90 && p[2] < 90;
}

// Mean x and y (from the top-left) of the pixels that pass; -1 when none do.
inline Vector2 Centroid(const Image& image, const std::function<bool(std::array<std::uint8_t, 4>)>& pass,
                        int* count = nullptr) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (pass(image.At(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
    if (count) *count = n;
    if (n == 0) return {-1, -1};
    return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

} // namespace rendertest
