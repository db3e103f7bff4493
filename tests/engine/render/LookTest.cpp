// A whole scene as the game will build one: ground, rows of instanced props, a vehicle with a name
// plate, a particle burst, sun, sky and fog, rendered at the window's size with multisampling. It
// checks what a player would notice first, and keeps the picture (CROPLINE_CAPTURE_DIR) for people.
#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"

namespace rendertest {
namespace {

// SetColor applies to the shapes added after it, so one mesh carries both colours. The head starts
// at 0.6, inside the stem's height of 0.7, which leaves no gap between them.
std::shared_ptr<Mesh> Stalk(Color stem, Color head) {
    MeshBuilder b;
    b.SetColor(stem).Cylinder({0, 0, 0}, 0.06f, 0.04f, 0.7f, 5);
    b.SetColor(head).Cylinder({0, 0.6f, 0}, 0.12f, 0.0f, 0.45f, 6);
    b.SetColor(stem).Blade({0, 0.2f, 0}, {0.3f, 0.55f, 0.05f}, 0.12f);
    return b.Build("Stalk");
}
// The fruit sits on the -z side, where the camera stands, and pokes out of the leaves: the first
// centre is about 0.32 from the bush's centre, and with its radius of 0.11 reaches 0.43, past
// 0.38.
std::shared_ptr<Mesh> Bush(Color leaves, Color fruit) {
    MeshBuilder b;
    b.SetColor(leaves).Sphere({0, 0.35f, 0}, 0.38f, 7, 4);
    b.SetColor(fruit).Sphere({0.22f, 0.5f, -0.18f}, 0.11f, 5, 3);
    b.SetColor(fruit).Sphere({-0.2f, 0.45f, -0.2f}, 0.1f, 5, 3);
    return b.Build("Bush");
}
// The front is towards +z, where the wide bar sits at 1.65. The body is 2.6 long about the origin,
// so its back face is at z = -1.3, the face sampled at the end of the test.
std::shared_ptr<Mesh> Vehicle(Color body) {
    MeshBuilder b;
    b.SetColor(body).Box({0, 0.9f, 0}, {1.6f, 0.9f, 2.6f});
    b.SetColor({0.85f, 0.95f, 1, 1}).Box({0, 1.65f, -0.3f}, {1.1f, 0.6f, 0.9f});
    b.SetColor({0.95f, 0.8f, 0.1f, 1}).Box({0, 0.75f, 1.65f}, {2.6f, 0.35f, 0.6f});
    b.SetColor({0.15f, 0.15f, 0.17f, 1});
    for (float x : {-0.85f, 0.85f})
        for (float z : {-0.8f, 0.7f}) {
            // The cylinder is built upright from -0.12 to 0.12, so turning it 90 degrees about z
            // lays the axle along x, centred on the wheel position. A centre height of 0.42 equals
            // the radius, so the wheel touches the ground.
            b.SetTransform(Vector3(x, 0.42f, z), math::Euler(0, 0, 90));
            b.Cylinder({0, -0.12f, 0}, 0.42f, 0.42f, 0.24f, 8);
        }
    return b.Build("Vehicle");
}

TEST_F(RenderTest, AFieldSceneReadsWell) {
    std::string error;
    auto big = RenderTarget::Create(540, 960, 4, error);
    ASSERT_TRUE(big) << error;
    // Default settings must leave shadows on, as the test checks below that a shadow pass ran.
    device().settings = RenderSettings();

    GameObject& camGo = scene->CreateGameObject("Camera");
    Camera& cam = camGo.AddComponent<Camera>();
    cam.fieldOfView = 50;
    // Behind and above the vehicle, looking towards +z, so the vehicle at the origin shows its
    // back.
    camGo.transform().SetPosition({0, 17, -13});
    camGo.transform().LookAt({0, 0, 5});
    GameObject& sun = scene->CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();

    GameObject& ground = scene->CreateGameObject("Ground");
    ground.AddComponent<MeshRenderer>(Mesh::Plane(400),
                                      Material::Create(ShaderKind::LitOpaque, {0.55f, 0.78f, 0.32f, 1}));
    GameObject& soil = scene->CreateGameObject("Soil");
    // Raised by a centimetre, since at the same height as the ground the two planes would fight
    // for the same depth.
    soil.transform().SetPosition({0, 0.01f, 10});
    soil.AddComponent<MeshRenderer>(Mesh::Plane(1),
                                    Material::Create(ShaderKind::LitOpaque, {0.78f, 0.6f, 0.36f, 1}))
        .transform()
        .SetLocalScale({24, 1, 60});

    const std::shared_ptr<Mesh> kinds[] = {Stalk({0.45f, 0.7f, 0.2f, 1}, {1.0f, 0.82f, 0.2f, 1}),
                                           Bush({0.25f, 0.65f, 0.25f, 1}, {0.95f, 0.2f, 0.25f, 1}),
                                           Stalk({0.4f, 0.65f, 0.25f, 1}, {1.0f, 0.55f, 0.15f, 1})};
    // Plain white, so the colours come from the meshes and from the tint of each instance.
    auto plain = Material::Create(ShaderKind::LitOpaque, {1, 1, 1, 1});
    std::vector<InstancedBatch*> batches;
    for (int k = 0; k < 3; ++k)
        batches.push_back(&scene->CreateGameObject("Row").AddComponent<InstancedBatch>(kinds[k], plain));
    // A fixed seed gives the same number sequence on every run.
    std::uint32_t rng = 7;
    auto rnd = [&rng] {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The top 24 bits
        // divided by 2^24 fit a float exactly and give a value from 0 up to but not including 1.
        rng = rng * 1664525u + 1013904223u;
        return static_cast<float>(rng >> 8) / 16777216.0f;
    };
    for (int x = -11; x <= 11; ++x)
        for (int z = -16; z <= 40; ++z) {
            if (x > -3 && x < 3 && z < 4) continue; // the cleared lane behind the vehicle
            // Strips four columns wide cycle through the three kinds. Adding 20 keeps the dividend
            // positive, as integer division rounds towards zero and would make a wider strip
            // around it: x = -11 gives 9 / 4 = 2, kind 2, and x = -8 gives 3, kind 0.
            int kind = ((x + 20) / 4) % 3;
            float s = 0.9f + 0.3f * rnd();
            Color tint{0.92f + 0.08f * rnd(), 0.92f + 0.08f * rnd(), 0.92f + 0.08f * rnd(), 1};
            batches[static_cast<std::size_t>(kind)]->Add(Vector3(x + 0.3f * rnd(), 0, z + 0.3f * rnd()),
                                                         math::Euler(0, 360 * rnd(), 0), Vector3(s), tint);
        }

    auto bodyMat = Material::Create(ShaderKind::LitOpaque, {1, 1, 1, 1});
    auto body = Vehicle({0.9f, 0.15f, 0.12f, 1});
    GameObject& vehicle = scene->CreateGameObject("Vehicle");
    vehicle.AddComponent<MeshRenderer>(body, bodyMat);
    for (int i = 1; i <= 3; ++i) {
        GameObject& trailer = scene->CreateGameObject("Trailer");
        // Trailers stand at z = -3.2, -6.4 and -9.6; each is 2.4 long, which leaves gaps of 0.8.
        trailer.transform().SetPosition({0, 0, -3.2f * static_cast<float>(i)});
        MeshBuilder tb;
        tb.SetColor({0.2f, 0.55f, 0.95f, 1}).Box({0, 0.9f, 0}, {1.5f, 1.0f, 2.4f});
        tb.SetColor({1.0f, 0.85f, 0.25f, 1}).Box({0, 1.5f, 0}, {1.3f, 0.3f, 2.1f});
        trailer.AddComponent<MeshRenderer>(tb.Build("Trailer"), bodyMat);
    }
    GameObject& rival = scene->CreateGameObject("Rival");
    rival.transform().SetPosition({7, 0, 14});
    rival.transform().SetEulerAngles({0, -120, 0});
    rival.AddComponent<MeshRenderer>(Vehicle({0.55f, 0.25f, 0.85f, 1}), bodyMat);

    GameObject& plate = scene->CreateGameObject("Plate");
    plate.transform().SetPosition({0, 3.4f, 0});
    TextMesh& text = plate.AddComponent<TextMesh>();
    text.SetText("Player");
    text.SetCharacterSize(0.9f);
    GameObject& rivalPlate = scene->CreateGameObject("Plate");
    rivalPlate.transform().SetPosition({7, 3.4f, 14});
    rivalPlate.AddComponent<TextMesh>().SetText("Rival 2");

    GameObject& burst = scene->CreateGameObject("Burst");
    burst.transform().SetPosition({0, 1.2f, 2.0f});
    ParticleSystem& ps = burst.AddComponent<ParticleSystem>();
    ps.startColor = {1.0f, 0.85f, 0.3f, 1};
    ps.endColor = {1.0f, 0.95f, 0.6f, 0.3f};
    ps.Emit(40);
    // Let the burst age a quarter of a second before the picture, so the particles have left the
    // emitter.
    ps.Simulate(0.25f);

    device().Render(*scene, *big);
    Image image;
    ASSERT_TRUE(device().ReadPixels(image));
    Keep(image, "field_scene");
    EXPECT_TRUE(device().stats().shadowPass);
    // The plate reads as white letters above the vehicle.
    Vector3 p = cam.WorldToScreenPoint(plate.transform().position());
    int white = 0;
    // Searches 121 by 41 pixels around the plate's centre, since the exact place of each letter
    // depends on the font.
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -60; dx <= 60; ++dx) {
            auto px = image.At(static_cast<int>(p.x) + dx, 959 - static_cast<int>(p.y) + dy);
            white += px[0] > 230 && px[1] > 230 && px[2] > 230;
        }
    EXPECT_GT(white, 50);
    // The vehicle body keeps its red (its back, facing the camera).
    Vector3 v = cam.WorldToScreenPoint({0.5f, 1.0f, -1.3f});
    auto bodyPx = image.At(static_cast<int>(v.x), 959 - static_cast<int>(v.y));
    // Compares red with green instead of a fixed level, so light and shade may dim the face. The
    // casts print the bytes as numbers, not characters.
    EXPECT_GT(bodyPx[0], 2 * bodyPx[1]) << int(bodyPx[0]) << "," << int(bodyPx[1]) << "," << int(bodyPx[2]);
}

} // namespace
} // namespace rendertest
