#include "game/content/PlantModels.h"

#include <cmath>
#include <string>

#include "engine/render/Mesh.h"
#include "game/content/ModelKit.h"
#include "game/records/PlantData.h"

namespace game {
namespace {
using engine::Color;
using engine::Vector3;
using Axis = ModelKit::Axis;

const Color kStem = ModelKit::Hex("#4E8F2C");
const Color kLeaf = ModelKit::Hex("#3F9A35");
const Color kLeafLight = ModelKit::Hex("#63B844");
const Color kTwine = ModelKit::Hex("#8A5A2B");
const Color kStake = ModelKit::Hex("#A77B4C");

Vector3 Around(int i, int n, float radius, float turn = 0) {
    const float a = static_cast<float>(i) / static_cast<float>(n) * 6.2831853f + turn;
    return {std::cos(a) * radius, 0, std::sin(a) * radius};
}

void Wheat(ModelKit& k, Color c, Color a, int v) {
    const float h = v == 0 ? 0.95f : 0.85f;
    // A tuft of stalks fanning out, its ears crowded on top.
    const int stalks = v == 0 ? 9 : 8;
    for (int i = 0; i < stalks; ++i) {
        const Vector3 d = Around(i, stalks, 1.0f, 0.37f * static_cast<float>(v));
        const float r = i % 2 ? 0.46f : 0.3f;
        k.Blade(d * 0.08f, d * r + Vector3(0, h * (i % 3 ? 0.92f : 0.8f), 0), 0.12f,
                i % 2 ? ModelKit::Shade(c, 0.82f) : ModelKit::Shade(c, 0.7f));
    }
    // The heads' mass, seen from above: what makes a field of tufts read as one crop.
    k.Frustum({0, h * 0.7f, 0}, 0.3f, 0.54f, h * 0.14f, 7, ModelKit::Shade(c, 0.88f));
    const int ears = v == 0 ? 11 : 9;
    for (int i = 0; i < ears; ++i) {
        const Vector3 d = Around(i, ears, 1.0f, 0.2f + 0.37f * static_cast<float>(v));
        const float r = i % 3 == 0 ? 0.12f : (i % 2 ? 0.44f : 0.3f);
        const Vector3 base = d * r + Vector3(0, h * (0.82f + 0.06f * static_cast<float>(i % 3)), 0);
        k.Push(base, engine::math::AngleAxis(
                         14, engine::math::Normalized(Vector3(d.z, 0, -d.x) + Vector3(0.001f, 0, 0))));
        k.Box({0, 0.13f, 0}, {0.09f, 0.27f, 0.09f}, i % 3 ? c : a);
        k.Pop();
    }
}

void Corn(ModelKit& k, Color c, Color a, int v) {
    const float h = v == 0 ? 1.75f : 1.55f;
    k.Frustum({0, 0, 0}, 0.07f, 0.04f, h, 5, ModelKit::Shade(c, 0.85f));
    for (int i = 0; i < 8; ++i) {
        const Vector3 at(0, h * (0.18f + 0.08f * static_cast<float>(i)), 0);
        const Vector3 out = Around(i, 8, 0.72f - 0.04f * static_cast<float>(i), 0.9f * static_cast<float>(v));
        k.Blade(at, at + out + Vector3(0, 0.18f, 0), 0.3f, i % 2 ? c : ModelKit::Shade(c, 1.12f));
    }
    for (int i = 0; i < 2; ++i) {
        const Vector3 at =
            Around(i, 2, 0.09f, 0.5f) + Vector3(0, h * (0.45f + 0.12f * static_cast<float>(i)), 0);
        k.Push(at, engine::math::AngleAxis(i ? 20.0f : -20.0f, {0, 0, 1}));
        k.Frustum({0, 0, 0}, 0.07f, 0.05f, 0.32f, 6, a);
        k.Blade({0, 0, 0}, {0.05f, 0.3f, 0.04f}, 0.1f, kLeafLight);
        k.Pop();
    }
    k.Cone({0, h, 0}, 0.12f, 0.3f, 5, ModelKit::Mix(a, ModelKit::Hex("#B88A3A"), 0.5f));
}

void Sunflower(ModelKit& k, Color c, Color a, int v) {
    const float h = v == 0 ? 1.55f : 1.35f;
    k.Frustum({0, 0, 0}, 0.06f, 0.045f, h, 5, kStem);
    for (int i = 0; i < 3; ++i) {
        const Vector3 at(0, h * (0.3f + 0.18f * static_cast<float>(i)), 0);
        k.Blade(at, at + Around(i, 3, 0.5f, 0.4f) + Vector3(0, 0.12f, 0), 0.34f, kLeaf);
    }
    k.Push({0, h, 0.04f}, engine::math::AngleAxis(-18, {1, 0, 0}));
    for (int i = 0; i < 12; ++i) {
        const Vector3 d = Around(i, 12, 1.0f);
        k.Blade(d * 0.2f, d * 0.62f + Vector3(0, 0.03f, 0), 0.22f, i % 2 ? c : ModelKit::Shade(c, 1.08f));
    }
    k.Frustum({0, -0.05f, 0}, 0.3f, 0.27f, 0.12f, 9, a);
    k.Pop();
}

void Cabbage(ModelKit& k, Color c, Color a, int v) {
    const int leaves = v == 0 ? 7 : 6;
    for (int i = 0; i < leaves; ++i) {
        const Vector3 d = Around(i, leaves, 1.0f, 0.5f * static_cast<float>(v));
        k.Blade(d * 0.1f + Vector3(0, 0.05f, 0), d * 0.62f + Vector3(0, 0.22f, 0), 0.42f,
                i % 2 ? c : ModelKit::Shade(c, 0.88f));
    }
    k.Push({0, 0.3f, 0}, engine::math::Identity, {1.0f, 0.85f, 1.0f});
    k.Ball({0, 0, 0}, v == 0 ? 0.36f : 0.32f, a, 8, 5);
    k.Pop();
    k.Ball({0.05f, 0.48f, -0.04f}, 0.16f, ModelKit::Shade(a, 1.06f), 6, 3);
}

void Carrot(ModelKit& k, Color c, Color a, int v) {
    k.Frustum({0, 0, 0}, 0.17f, 0.13f, 0.14f, 7, c);
    const int n = v == 0 ? 10 : 9;
    for (int i = 0; i < n; ++i) {
        const Vector3 d = Around(i, n, 1.0f, 0.4f * static_cast<float>(v));
        k.Blade({0, 0.12f, 0},
                d * (i % 2 ? 0.62f : 0.42f) + Vector3(0, 0.5f + 0.12f * static_cast<float>(i % 3), 0), 0.27f,
                i % 2 ? a : ModelKit::Shade(a, 1.15f));
    }
    k.Blade({0, 0.12f, 0}, {0, 0.78f, 0}, 0.2f, a);
}

void Tomato(ModelKit& k, Color c, Color a, int v) {
    k.Bar({0.08f, 0.6f, 0}, 0.03f, 1.2f, Axis::Y, 4, kStake);
    k.Push({0, 0.52f, 0}, engine::math::Identity, {1.0f, 1.1f, 1.0f});
    k.Ball({0, 0, 0}, 0.44f, a, 8, 5);
    k.Pop();
    k.Ball({0.1f, 0.88f, 0.05f}, 0.26f, ModelKit::Shade(a, 1.15f), 7, 4);
    const int n = v == 0 ? 8 : 6;
    for (int i = 0; i < n; ++i) {
        const Vector3 d = Around(i, n, 0.4f, 0.7f * static_cast<float>(v));
        k.Ball(d + Vector3(0, 0.45f + 0.22f * static_cast<float>(i % 3), 0), 0.11f,
               i % 3 ? c : ModelKit::Shade(c, 0.9f), 6, 4);
    }
}

void Cotton(ModelKit& k, Color c, Color a, int v) {
    for (int i = 0; i < 4; ++i)
        k.Blade({0, 0, 0}, Around(i, 4, 0.32f, 0.4f) + Vector3(0, 0.75f, 0), 0.07f, a);
    k.Push({0, 0.5f, 0}, engine::math::Identity, {1.0f, 0.8f, 1.0f});
    k.Ball({0, 0, 0}, 0.42f, ModelKit::Mix(kLeaf, a, 0.35f), 8, 4);
    k.Pop();
    const int n = v == 0 ? 9 : 7;
    for (int i = 0; i < n; ++i) {
        const Vector3 d = Around(i, n, i % 2 ? 0.34f : 0.16f, 0.9f * static_cast<float>(v));
        k.Ball(d + Vector3(0, 0.74f + 0.08f * static_cast<float>(i % 2), 0), 0.15f,
               i % 3 ? c : ModelKit::Shade(c, 0.93f), 6, 3);
    }
}

void Lavender(ModelKit& k, Color c, Color a, int v) {
    k.Push({0, 0.12f, 0}, engine::math::Identity, {1.0f, 0.55f, 1.0f});
    k.Ball({0, 0, 0}, 0.5f, a, 8, 4);
    k.Pop();
    const int n = v == 0 ? 13 : 11;
    for (int i = 0; i < n; ++i) {
        const Vector3 d = Around(i, n, i % 2 ? 0.42f : 0.2f, 0.35f * static_cast<float>(v));
        const Vector3 base = d * 0.6f + Vector3(0, 0.3f, 0);
        const Vector3 tip = d * 1.25f + Vector3(0, 0.95f + 0.1f * static_cast<float>(i % 3), 0);
        k.Blade(base, tip, 0.05f, a);
        k.Push(tip, engine::math::AngleAxis(
                        12, engine::math::Normalized(Vector3(d.z, 0, -d.x) + Vector3(0.001f, 0, 0))));
        k.Frustum({0, -0.22f, 0}, 0.06f, 0.03f, 0.3f, 5, i % 2 ? c : ModelKit::Shade(c, 1.12f));
        k.Pop();
    }
}

void Pumpkin(ModelKit& k, Color c, Color a, int v) {
    for (int i = 0; i < 4; ++i) {
        const Vector3 d = Around(i, 4, 1.0f, 0.8f + 0.5f * static_cast<float>(v));
        k.Blade(d * 0.2f + Vector3(0, 0.04f, 0), d * 0.75f + Vector3(0, 0.12f, 0), 0.45f,
                i % 2 ? kLeaf : kLeafLight);
    }
    const float r = v == 0 ? 0.44f : 0.38f;
    k.Push({0, r * 0.72f, 0}, engine::math::Identity, {1.2f, 0.78f, 1.2f});
    k.Ball({0, 0, 0}, r, c, 10, 6);
    k.Pop();
    for (int i = 0; i < 5; ++i) {
        const Vector3 d = Around(i, 5, r * 1.08f, 0.3f);
        k.Box(d + Vector3(0, r * 0.72f, 0), {0.05f, r * 1.0f, 0.05f}, ModelKit::Shade(c, 0.82f));
    }
    k.Frustum({0, r * 1.3f, 0}, 0.06f, 0.035f, 0.2f, 5, a);
}

void Bush(ModelKit& k, Color c, Color a) {
    k.Ball({0, 0.4f, 0}, 0.45f, a, 7, 4);
    for (int i = 0; i < 5; ++i) k.Ball(Around(i, 5, 0.3f) + Vector3(0, 0.62f, 0), 0.15f, c, 6, 3);
}
} // namespace

std::shared_ptr<engine::Mesh> PlantModels::Plant(const PlantData& kind, int variant) {
    engine::MeshBuilder b;
    ModelKit k(b);
    const Color c = kind.Color(), a = kind.AccentColor();
    const int v = variant % 2;
    const std::string& id = kind.Id();
    if (id == "wheat")
        Wheat(k, c, a, v);
    else if (id == "corn")
        Corn(k, c, a, v);
    else if (id == "sunflower")
        Sunflower(k, c, a, v);
    else if (id == "cabbage")
        Cabbage(k, c, a, v);
    else if (id == "carrot")
        Carrot(k, c, a, v);
    else if (id == "tomato")
        Tomato(k, c, a, v);
    else if (id == "cotton")
        Cotton(k, c, a, v);
    else if (id == "lavender")
        Lavender(k, c, a, v);
    else if (id == "pumpkin")
        Pumpkin(k, c, a, v);
    else
        Bush(k, c, a);
    return b.Build(id + " crop " + std::to_string(variant));
}

std::shared_ptr<engine::Mesh> PlantModels::Sheaf(const PlantData& kind) {
    engine::MeshBuilder b;
    ModelKit k(b);
    const Color c = kind.Color(), a = kind.AccentColor();
    k.Bar({0, 0.3f, 0}, 0.28f, 1.0f, Axis::X, 8, c);
    for (float x : {-0.58f, 0.58f}) k.Bar({x, 0.3f, 0}, 0.33f, 0.16f, Axis::X, 8, ModelKit::Shade(a, 1.02f));
    for (float x : {-0.18f, 0.18f}) k.Bar({x, 0.3f, 0}, 0.3f, 0.08f, Axis::X, 8, kTwine);
    return b.Build(kind.Id() + " sheaf");
}

} // namespace game
