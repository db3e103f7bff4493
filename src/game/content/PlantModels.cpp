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

// The crop's parts at one level of detail: the full model, or its lean stand-in for crops far from
// the game camera. The camera always looks down on the field, so the stand-in leaves out the faces
// that look down and gives round parts fewer sides; each part says what it becomes there.
class Parts {
public:
    // How a blade stands in: both faces of its outline, the upper face alone (blades lying low, or
    // leaning out from the crop, are only ever seen from above), a sliver from its base to its tip
    // (thin ones) with both faces or the upper one, or not at all.
    enum class Lean { Both, Up, Thin, ThinUp, Off };

    Parts(ModelKit& kit, bool lean) : lean(lean), _k(kit), _b(kit.builder()) {}
    const bool lean;

    void Push(const Vector3& p, const engine::Quaternion& r = engine::math::Identity,
              const Vector3& s = Vector3(1)) {
        _k.Push(p, r, s);
    }
    void Pop() { _k.Pop(); }

    void Blade(const Vector3& base, const Vector3& tip, float width, Color c, Lean as = Lean::Both) {
        if (!lean) return _k.Blade(base, tip, width, c);
        if (as == Lean::Off) return;
        _b.SetColor(c).FlatBlade(base, tip, width, as == Lean::Thin || as == Lean::ThinUp,
                                 as == Lean::Up || as == Lean::ThinUp);
    }
    // Lean only: one face through `center`, `width` by `height`, looking along `out`.
    void Strip(const Vector3& center, const Vector3& out, float width, float height, Color c) {
        const Vector3 side = engine::math::Normalized(Vector3(out.z, 0, -out.x)) * (width * 0.5f);
        const Vector3 up(0, height * 0.5f, 0);
        _b.SetColor(c).Quad(center - side - up, center + side - up, center + side + up, center - side + up,
                            center - out);
    }
    // Lean: a dome of `leanSides` around and `leanRings` bands, less the bottom band, `leanGrowth`
    // times as wide and `leanHeight` times as tall (a coarse dome covers less than the ball it stands
    // for, and its steeper faces catch less light).
    void Ball(const Vector3& center, float radius, Color c, int sides, int rings, int leanSides,
              int leanRings, float leanGrowth = 1, float leanHeight = 1) {
        if (!lean) return _k.Ball(center, radius, c, sides, rings);
        _k.Push(center, engine::math::Identity, Vector3(leanGrowth, leanGrowth * leanHeight, leanGrowth));
        _b.SetColor(c).Sphere(Vector3(0), radius, leanSides, leanRings, false);
        _k.Pop();
    }
    // What a lean frustum keeps besides its sides: its top, or its top alone (a frustum widening
    // upward turns its sides away from a camera above it).
    enum class Top { With, Without, Only };
    // Lean: `leanSides` around, no bottom.
    void Frustum(const Vector3& base, float r0, float r1, float h, int sides, Color c, int leanSides,
                 Top top = Top::With) {
        if (!lean) return _k.Frustum(base, r0, r1, h, sides, c);
        _b.SetColor(c);
        if (top == Top::Only)
            _b.Disc(base + Vector3(0, h, 0), r1, leanSides);
        else
            _b.Cylinder(base, r0, r1, h, leanSides,
                        top == Top::With ? engine::MeshBuilder::Caps::Top : engine::MeshBuilder::Caps::None);
    }
    // Lean: `leanSides` around, no bottom.
    void Cone(const Vector3& base, float radius, float height, int sides, Color c, int leanSides) {
        if (!lean) return _k.Cone(base, radius, height, sides, c);
        _b.SetColor(c).Cylinder(base, radius, 0, height, leanSides, engine::MeshBuilder::Caps::None);
    }
    // Lean: without its bottom face.
    void Box(const Vector3& center, const Vector3& size, Color c) {
        if (!lean) return _k.Box(center, size, c);
        _b.SetColor(c).Box(center, size, false);
    }
    // Lean: left out (stakes and stems hidden inside the crop).
    void Bar(const Vector3& center, float radius, float length, Axis axis, int sides, Color c) {
        if (!lean) _k.Bar(center, radius, length, axis, sides, c);
    }

private:
    ModelKit& _k;
    engine::MeshBuilder& _b;
};
using Lean = Parts::Lean;
using Top = Parts::Top;

void Wheat(Parts& p, Color c, Color a, int v) {
    const float h = v == 0 ? 0.95f : 0.85f;
    // A tuft of stalks fanning out, its ears crowded on top.
    const int stalks = v == 0 ? 9 : 8;
    for (int i = 0; i < stalks; ++i) {
        const Vector3 d = Around(i, stalks, 1.0f, 0.37f * static_cast<float>(v));
        const float r = i % 2 ? 0.46f : 0.3f;
        p.Blade(d * 0.08f, d * r + Vector3(0, h * (i % 3 ? 0.92f : 0.8f), 0), 0.12f,
                i % 2 ? ModelKit::Shade(c, 0.82f) : ModelKit::Shade(c, 0.7f), i % 3 ? Lean::Off : Lean::Thin);
    }
    // The heads' mass, seen from above: what makes a field of tufts read as one crop.
    p.Frustum({0, h * 0.7f, 0}, 0.3f, 0.54f, h * 0.14f, 7, ModelKit::Shade(c, 0.88f), 7, Top::Only);
    const int ears = v == 0 ? 11 : 9;
    for (int i = 0; i < ears; ++i) {
        const Vector3 d = Around(i, ears, 1.0f, 0.2f + 0.37f * static_cast<float>(v));
        const float r = i % 3 == 0 ? 0.12f : (i % 2 ? 0.44f : 0.3f);
        const Vector3 base = d * r + Vector3(0, h * (0.82f + 0.06f * static_cast<float>(i % 3)), 0);
        p.Push(base, engine::math::AngleAxis(
                         14, engine::math::Normalized(Vector3(d.z, 0, -d.x) + Vector3(0.001f, 0, 0))));
        // Lean: a three-sided ear tapering to its foot, its bright top as large as the box's and its
        // sides darker for the shade the box's wider sides would give.
        if (p.lean) {
            p.Frustum({0, 0, 0}, 0, 0.08f, 0.27f, 3, ModelKit::Shade(i % 3 ? c : a, 0.62f), 3, Top::Without);
            p.Frustum({0, 0, 0}, 0, 0.08f, 0.27f, 3, i % 3 ? c : a, 3, Top::Only);
        } else
            p.Box({0, 0.13f, 0}, {0.09f, 0.27f, 0.09f}, i % 3 ? c : a);
        p.Pop();
    }
}

void Corn(Parts& p, Color c, Color a, int v) {
    const float h = v == 0 ? 1.75f : 1.55f;
    p.Frustum({0, 0, 0}, 0.07f, 0.04f, h, 5, ModelKit::Shade(c, 0.85f), 3, Top::Without);
    for (int i = 0; i < 8; ++i) {
        const Vector3 at(0, h * (0.18f + 0.08f * static_cast<float>(i)), 0);
        const Vector3 out = Around(i, 8, 0.72f - 0.04f * static_cast<float>(i), 0.9f * static_cast<float>(v));
        // Leaves spread nearly flat: the camera above only ever sees their upper faces.
        p.Blade(at, at + out + Vector3(0, 0.18f, 0), 0.3f, i % 2 ? c : ModelKit::Shade(c, 1.12f), Lean::Up);
    }
    for (int i = 0; i < 2; ++i) {
        const Vector3 at =
            Around(i, 2, 0.09f, 0.5f) + Vector3(0, h * (0.45f + 0.12f * static_cast<float>(i)), 0);
        p.Push(at, engine::math::AngleAxis(i ? 20.0f : -20.0f, {0, 0, 1}));
        p.Frustum({0, 0, 0}, 0.07f, 0.05f, 0.32f, 6, a, 3);
        p.Blade({0, 0, 0}, {0.05f, 0.3f, 0.04f}, 0.1f, kLeafLight, Lean::Off);
        p.Pop();
    }
    p.Cone({0, h, 0}, 0.12f, 0.3f, 5, ModelKit::Mix(a, ModelKit::Hex("#B88A3A"), 0.5f), 4);
}

void Sunflower(Parts& p, Color c, Color a, int v) {
    const float h = v == 0 ? 1.55f : 1.35f;
    p.Frustum({0, 0, 0}, 0.06f, 0.045f, h, 5, kStem, 3, Top::Without);
    for (int i = 0; i < 3; ++i) {
        const Vector3 at(0, h * (0.3f + 0.18f * static_cast<float>(i)), 0);
        p.Blade(at, at + Around(i, 3, 0.5f, 0.4f) + Vector3(0, 0.12f, 0), 0.34f, kLeaf, Lean::Up);
    }
    // The head looks up at the camera: its petals need their upper faces only.
    p.Push({0, h, 0.04f}, engine::math::AngleAxis(-18, {1, 0, 0}));
    for (int i = 0; i < 12; ++i) {
        const Vector3 d = Around(i, 12, 1.0f);
        p.Blade(d * 0.2f, d * 0.62f + Vector3(0, 0.03f, 0), 0.22f, i % 2 ? c : ModelKit::Shade(c, 1.08f),
                Lean::Up);
    }
    p.Frustum({0, -0.05f, 0}, 0.3f, 0.27f, 0.12f, 9, a, 5);
    p.Pop();
}

void Cabbage(Parts& p, Color c, Color a, int v) {
    const int leaves = v == 0 ? 7 : 6;
    for (int i = 0; i < leaves; ++i) {
        const Vector3 d = Around(i, leaves, 1.0f, 0.5f * static_cast<float>(v));
        p.Blade(d * 0.1f + Vector3(0, 0.05f, 0), d * 0.62f + Vector3(0, 0.22f, 0), 0.42f,
                i % 2 ? c : ModelKit::Shade(c, 0.88f), Lean::Up);
    }
    p.Push({0, 0.3f, 0}, engine::math::Identity, {1.0f, 0.85f, 1.0f});
    p.Ball({0, 0, 0}, v == 0 ? 0.36f : 0.32f, a, 8, 5, 7, 4);
    p.Pop();
    p.Ball({0.05f, 0.48f, -0.04f}, 0.16f, ModelKit::Shade(a, 1.06f), 6, 3, 5, 2);
}

void Carrot(Parts& p, Color c, Color a, int v) {
    p.Frustum({0, 0, 0}, 0.17f, 0.13f, 0.14f, 7, c, 5);
    const int n = v == 0 ? 10 : 9;
    for (int i = 0; i < n; ++i) {
        const Vector3 d = Around(i, n, 1.0f, 0.4f * static_cast<float>(v));
        p.Blade({0, 0.12f, 0},
                d * (i % 2 ? 0.62f : 0.42f) + Vector3(0, 0.5f + 0.12f * static_cast<float>(i % 3), 0), 0.27f,
                i % 2 ? a : ModelKit::Shade(a, 1.15f));
    }
    p.Blade({0, 0.12f, 0}, {0, 0.78f, 0}, 0.2f, a);
}

void Tomato(Parts& p, Color c, Color a, int v) {
    p.Bar({0.08f, 0.6f, 0}, 0.03f, 1.2f, Axis::Y, 4, kStake);
    p.Push({0, 0.52f, 0}, engine::math::Identity, {1.0f, 1.1f, 1.0f});
    p.Ball({0, 0, 0}, 0.44f, a, 8, 5, 7, 3);
    p.Pop();
    p.Ball({0.1f, 0.88f, 0.05f}, 0.26f, ModelKit::Shade(a, 1.15f), 7, 4, 5, 2);
    const int n = v == 0 ? 8 : 6;
    for (int i = 0; i < n; ++i) {
        const Vector3 d = Around(i, n, 0.4f, 0.7f * static_cast<float>(v));
        p.Ball(d + Vector3(0, 0.45f + 0.22f * static_cast<float>(i % 3), 0), 0.11f,
               i % 3 ? c : ModelKit::Shade(c, 0.9f), 6, 4, 4, 2, 1.3f);
    }
}

void Cotton(Parts& p, Color c, Color a, int v) {
    for (int i = 0; i < 4; ++i)
        p.Blade({0, 0, 0}, Around(i, 4, 0.32f, 0.4f) + Vector3(0, 0.75f, 0), 0.07f, a, Lean::Off);
    p.Push({0, 0.5f, 0}, engine::math::Identity, {1.0f, 0.8f, 1.0f});
    p.Ball({0, 0, 0}, 0.42f, ModelKit::Mix(kLeaf, a, 0.35f), 8, 4, 6, 3);
    p.Pop();
    const int n = v == 0 ? 9 : 7;
    for (int i = 0; i < n; ++i) {
        const Vector3 d = Around(i, n, i % 2 ? 0.34f : 0.16f, 0.9f * static_cast<float>(v));
        p.Ball(d + Vector3(0, 0.74f + 0.08f * static_cast<float>(i % 2), 0), 0.15f,
               i % 3 ? c : ModelKit::Shade(c, 0.93f), 6, 3, 4, 2, 1.3f);
    }
}

void Lavender(Parts& p, Color c, Color a, int v) {
    p.Push({0, 0.12f, 0}, engine::math::Identity, {1.0f, 0.55f, 1.0f});
    p.Ball({0, 0, 0}, 0.5f, a, 8, 4, 6, 3);
    p.Pop();
    // Lean: fewer stems, each with a pointed spike of more bulk.
    const int n = p.lean ? (v == 0 ? 10 : 9) : (v == 0 ? 13 : 11);
    for (int i = 0; i < n; ++i) {
        const Vector3 d = Around(i, n, i % 2 ? 0.42f : 0.2f, 0.35f * static_cast<float>(v));
        const Vector3 base = d * 0.6f + Vector3(0, 0.3f, 0);
        const Vector3 tip = d * 1.25f + Vector3(0, 0.95f + 0.1f * static_cast<float>(i % 3), 0);
        p.Blade(base, tip, 0.05f, a, Lean::ThinUp);
        p.Push(tip, engine::math::AngleAxis(
                        12, engine::math::Normalized(Vector3(d.z, 0, -d.x) + Vector3(0.001f, 0, 0))));
        if (p.lean)
            p.Cone({0, -0.24f, 0}, 0.11f, 0.34f, 5, i % 2 ? c : ModelKit::Shade(c, 1.12f), 3);
        else
            p.Frustum({0, -0.22f, 0}, 0.06f, 0.03f, 0.3f, 5, i % 2 ? c : ModelKit::Shade(c, 1.12f), 3);
        p.Pop();
    }
}

void Pumpkin(Parts& p, Color c, Color a, int v) {
    for (int i = 0; i < 4; ++i) {
        const Vector3 d = Around(i, 4, 1.0f, 0.8f + 0.5f * static_cast<float>(v));
        p.Blade(d * 0.2f + Vector3(0, 0.04f, 0), d * 0.75f + Vector3(0, 0.12f, 0), 0.45f,
                i % 2 ? kLeaf : kLeafLight, Lean::Up);
    }
    const float r = v == 0 ? 0.44f : 0.38f;
    p.Push({0, r * 0.72f, 0}, engine::math::Identity, {1.2f, 0.78f, 1.2f});
    p.Ball({0, 0, 0}, r, c, 10, 6, 7, 4);
    p.Pop();
    for (int i = 0; i < 5; ++i) {
        const Vector3 d = Around(i, 5, r * 1.08f, 0.3f);
        if (p.lean)
            p.Strip(d + Vector3(0, r * 0.72f, 0), d, 0.07f, r, ModelKit::Shade(c, 0.82f));
        else
            p.Box(d + Vector3(0, r * 0.72f, 0), {0.05f, r * 1.0f, 0.05f}, ModelKit::Shade(c, 0.82f));
    }
    p.Frustum({0, r * 1.3f, 0}, 0.06f, 0.035f, 0.2f, 5, a, 3, Top::Without);
}

void Bush(Parts& p, Color c, Color a) {
    p.Ball({0, 0.4f, 0}, 0.45f, a, 7, 4, 7, 3);
    for (int i = 0; i < 5; ++i) p.Ball(Around(i, 5, 0.3f) + Vector3(0, 0.62f, 0), 0.15f, c, 6, 3, 4, 2);
}
} // namespace

std::shared_ptr<engine::Mesh> PlantModels::Plant(const PlantData& kind, int variant) {
    auto build = [&](bool lean) {
        engine::MeshBuilder b;
        ModelKit k(b);
        Parts p(k, lean);
        const Color c = kind.Color(), a = kind.AccentColor();
        const int v = variant % 2;
        const std::string& id = kind.Id();
        if (id == "wheat")
            Wheat(p, c, a, v);
        else if (id == "corn")
            Corn(p, c, a, v);
        else if (id == "sunflower")
            Sunflower(p, c, a, v);
        else if (id == "cabbage")
            Cabbage(p, c, a, v);
        else if (id == "carrot")
            Carrot(p, c, a, v);
        else if (id == "tomato")
            Tomato(p, c, a, v);
        else if (id == "cotton")
            Cotton(p, c, a, v);
        else if (id == "lavender")
            Lavender(p, c, a, v);
        else if (id == "pumpkin")
            Pumpkin(p, c, a, v);
        else
            Bush(p, c, a);
        return b.Build(id + (lean ? " crop lean " : " crop ") + std::to_string(variant));
    };
    auto mesh = build(false);
    mesh->lean = build(true);
    mesh->leanDistance = LeanDistance;
    return mesh;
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
