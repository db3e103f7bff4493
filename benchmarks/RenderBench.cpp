// Figures of the renderer over a field of instanced props: draw calls and the game's own CPU time to
// build and submit one frame (its GL calls counted, not executed: NullGL.h), for the same view over
// 10,000 and 200,000 instances of a few meshes. Chunk culling should keep both flat as the field grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Figures.h"
#include "NullGL.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace {

using namespace engine;

std::vector<std::shared_ptr<Mesh>> PropMeshes() {
    std::vector<std::shared_ptr<Mesh>> meshes;
    MeshBuilder a;
    a.SetColor({0.45f, 0.7f, 0.2f, 1}).Cylinder({0, 0, 0}, 0.06f, 0.04f, 0.7f, 5);
    a.SetColor({1, 0.82f, 0.2f, 1}).Cylinder({0, 0.6f, 0}, 0.12f, 0, 0.45f, 6);
    meshes.push_back(a.Build("A"));
    MeshBuilder b;
    b.SetColor({0.25f, 0.65f, 0.25f, 1}).Sphere({0, 0.35f, 0}, 0.38f, 7, 4);
    meshes.push_back(b.Build("B"));
    MeshBuilder c;
    c.SetColor({0.9f, 0.5f, 0.1f, 1}).Cylinder({0, 0, 0}, 0.25f, 0.05f, 0.6f, 6);
    meshes.push_back(c.Build("C"));
    MeshBuilder d;
    d.SetColor({0.3f, 0.6f, 0.2f, 1}).Blade({0, 0, 0}, {0.1f, 0.8f, 0}, 0.2f);
    d.Blade({0, 0, 0}, {-0.3f, 0.6f, 0.2f}, 0.2f);
    meshes.push_back(d.Build("D"));
    return meshes;
}

// A square field of `count` props one metre apart, centred on the origin, viewed as the game views it.
struct Field {
    Scene scene{"Bench"};
    explicit Field(int count, const std::vector<std::shared_ptr<Mesh>>& meshes) {
        GameObject& cam = scene.CreateGameObject("Camera");
        cam.AddComponent<Camera>().fieldOfView = 50;
        cam.transform().SetPosition({0, 17, -13});
        cam.transform().LookAt({0, 0, 5});
        scene.CreateGameObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, 30, 0});
        scene.CreateGameObject("Ground").AddComponent<MeshRenderer>(
            Mesh::Plane(1000), Material::Create(ShaderKind::LitOpaque, {0.55f, 0.78f, 0.32f, 1}));
        auto material = Material::Create(ShaderKind::LitOpaque);
        std::vector<InstancedBatch*> batches;
        for (auto& m : meshes)
            batches.push_back(&scene.CreateGameObject("Props").AddComponent<InstancedBatch>(m, material));
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        float half = static_cast<float>(side) * 0.5f;
        int added = 0;
        for (int x = 0; x < side && added < count; ++x)
            for (int z = 0; z < side && added < count; ++z, ++added)
                batches[static_cast<std::size_t>((x / 3 + z / 5) % static_cast<int>(batches.size()))]->Add(
                    Vector3(static_cast<float>(x) - half, 0, static_cast<float>(z) - half),
                    math::Euler(0, static_cast<float>((x * 37 + z * 11) % 360), 0));
    }
};

// Per-frame CPU seconds of Render under NullGL, appended to `times`.
void Measure(RenderDevice& device, RenderTarget& target, Field& field, int frames,
             std::vector<double>& times) {
    for (int i = 0; i < frames; ++i) {
        double t0 = bench::ThreadSeconds();
        device.Render(field.scene, target);
        times.push_back(bench::ThreadSeconds() - t0);
    }
}

void BM_RenderField(benchmark::State& state) {
    std::string error;
    auto context = OffscreenContext::Create(64, 64, error);
    std::unique_ptr<RenderDevice> device = context ? RenderDevice::Create(error) : nullptr;
    auto target = device ? RenderTarget::Create(540, 960, 0, error) : nullptr;
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    Application::SetQualityLevel(1);
    auto meshes = PropMeshes();
    int smallCalls = 0, largeCalls = 0;
    std::vector<double> smallTimes, largeTimes;
    for (auto _ : state) {
        Field a(10000, meshes);
        Field b(200000, meshes);
        // Real frames first: they upload the chunks and count the draw calls.
        for (auto [field, calls] : {std::pair{&a, &smallCalls}, std::pair{&b, &largeCalls}}) {
            for (int i = 0; i < 3; ++i) device->Render(field->scene, *target);
            device->Finish();
            *calls = device->stats().drawCalls;
        }
        bench::NullGL nullGL;
        // Alternating rounds and the median frame: other work on the machine hits both fields alike.
        for (int round = 0; round < 4; ++round) {
            Measure(*device, *target, a, 15, smallTimes);
            Measure(*device, *target, b, 15, largeTimes);
        }
    }
    const double smallUs = bench::Median(smallTimes) * 1e6, largeUs = bench::Median(largeTimes) * 1e6;
    bench::Figure("render.draw_calls_10k", smallCalls, "calls");
    bench::Figure("render.draw_calls_200k", largeCalls, "calls");
    bench::Figure("render.draw_calls_ratio_200k_vs_10k",
                  static_cast<double>(largeCalls) / std::max(1, smallCalls), "ratio");
    bench::Figure("render.game_cpu_us_10k", smallUs, "us");
    bench::Figure("render.game_cpu_us_200k", largeUs, "us");
    bench::Figure("render.game_cpu_ratio_200k_vs_10k", largeUs / std::max(1e-3, smallUs), "ratio");
}
BENCHMARK(BM_RenderField)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
