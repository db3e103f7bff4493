/*
 * Draws plants, sheaves and cargo heaps from cylinders, boxes, spheres and flat blades, with the
 * colours baked into the mesh. Plant picks a shape function by the kind's id and hands it a
 * MeshBuilder to draw into; Sheaf and Cargo draw directly. The builder keeps its current colour
 * and transform between calls, so each SetColor or SetTransform must come before the shapes it is
 * meant for. Meshes are built anew on each call, while Material hands out one shared object.
 */
#include "game/content/PlantMeshes.h"

#include <cmath>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/records/PlantData.h"

namespace game {
namespace {
using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

const Color kLeaf{0.30f, 0.58f, 0.22f, 1};
const Color kStem{0.36f, 0.52f, 0.2f, 1};
const Color kTwine{0.62f, 0.45f, 0.25f, 1};
constexpr float kPlantScale = 1.35f;

// Brightening stops at 1: a channel of 0.95 with k = 1.1 gives 1.045 and is cut to 1. Alpha is
// passed through unchanged.
Color Shade(Color c, float k) {
    return {std::fmin(c.r * k, 1.0f), std::fmin(c.g * k, 1.0f), std::fmin(c.b * k, 1.0f), c.a};
}

// Points around a circle, for clumps.
Vector3 Around(int i, int n, float radius, float turn = 0) {
    // n divides, so it must not be 0. With no turn, point 0 lies on +X and the points run towards
    // +Z: i = 1 of 4 gives about (0, 0, radius). turn is in radians.
    float a = (static_cast<float>(i) / static_cast<float>(n)) * 6.2831853f + turn;
    return {std::cos(a) * radius, 0, std::sin(a) * radius};
}

void Stalks(MeshBuilder& b, const PlantData& k, int variant) {
    const int n = variant == 0 ? 9 : 8;
    const float h = variant == 0 ? 0.95f : 0.85f;
    for (int i = 0; i < n; ++i) {
        Vector3 base =
            Around(i, n, 0.18f + 0.12f * static_cast<float>(i % 2), 0.4f * static_cast<float>(variant));
        // Scaling the base by 1.5 leans the stalk outward, from 0.18 to 0.27 or from 0.30 to 0.45.
        // Heights cycle through 0.95, 0.85 and 0.75 for variant 0, which keeps the top uneven.
        Vector3 tip = base * 1.5f + Vector3(0, h - 0.1f * static_cast<float>(i % 3), 0);
        b.SetColor(Shade(k.Color(), 0.85f));
        b.Blade(base, tip, 0.1f);
        b.SetColor(k.AccentColor());
        // The ear is 0.28 tall and centred 0.1 above the tip, so it starts 0.04 below the tip and
        // leaves no gap.
        b.Box(tip + Vector3(0, 0.1f, 0), {0.1f, 0.28f, 0.1f});
    }
    b.SetColor(k.Color());
    b.Blade({0, 0, 0}, {0, h * 1.05f, 0}, 0.12f);
    b.SetColor(k.AccentColor());
    b.Box({0, h * 1.05f + 0.1f, 0}, {0.11f, 0.3f, 0.11f});
}

void Corn(MeshBuilder& b, const PlantData& k, int variant) {
    const float h = variant == 0 ? 1.5f : 1.3f;
    b.SetColor(k.Color());
    b.Cylinder({0, 0, 0}, 0.07f, 0.04f, h, 5);
    for (int i = 0; i < 4; ++i) {
        Vector3 at(0, h * (0.3f + 0.15f * static_cast<float>(i)), 0);
        b.Blade(at, at + Around(i, 4, 0.45f, 0.8f) + Vector3(0, 0.15f, 0), 0.12f);
    }
    b.SetColor(k.AccentColor());
    b.Cylinder({0.08f, h * 0.45f, 0}, 0.07f, 0.05f, 0.3f, 6);
}

void Sunflower(MeshBuilder& b, const PlantData& k, int variant) {
    const float h = variant == 0 ? 1.4f : 1.2f;
    b.SetColor(kStem);
    b.Cylinder({0, 0, 0}, 0.05f, 0.04f, h, 5);
    b.SetColor(kLeaf);
    b.Blade({0, h * 0.4f, 0}, {0.35f, h * 0.55f, 0}, 0.2f);
    b.Blade({0, h * 0.55f, 0}, {-0.35f, h * 0.7f, 0.05f}, 0.2f);
    b.SetColor(k.Color());
    b.Cylinder({0, h, 0}, 0.32f, 0.32f, 0.06f, 10);
    b.SetColor(k.AccentColor());
    // The petal disc ends at h + 0.06 and the centre starts at h + 0.05, so they overlap and the
    // centre stands 0.03 proud.
    b.Cylinder({0, h + 0.05f, 0}, 0.16f, 0.14f, 0.04f, 8);
}

void Balls(MeshBuilder& b, const PlantData& k, int variant, float radius, int count, bool onBush) {
    if (onBush) {
        b.SetColor(k.AccentColor());
        b.Sphere({0, radius * 1.6f, 0}, radius * 1.6f, 7, 4);
    }
    for (int i = 0; i < count; ++i) {
        Vector3 at =
            count == 1 ? Vector3(0) : Around(i, count, radius * 1.3f, 0.7f * static_cast<float>(variant));
        // Fruit on a bush alternates between two heights, 0.208 and 0.325 for a radius of 0.13. A
        // ball without a bush is centred at 0.8 of its radius, which sinks its lowest fifth of a
        // radius into the ground.
        at.y = onBush ? radius * (1.6f + 0.9f * static_cast<float>(i % 2)) : radius * 0.8f;
        b.SetColor(i % 2 ? Shade(k.Color(), 0.9f) : k.Color());
        b.Sphere(at, radius, 7, 4);
    }
}

void Carrot(MeshBuilder& b, const PlantData& k, int variant) {
    b.SetColor(k.Color());
    b.Cylinder({0, 0, 0}, 0.12f, 0.16f, 0.12f, 6);
    b.SetColor(k.AccentColor());
    const int n = variant == 0 ? 5 : 4;
    for (int i = 0; i < n; ++i) b.Blade({0, 0.1f, 0}, Around(i, n, 0.25f) + Vector3(0, 0.6f, 0), 0.1f);
}

void Pumpkin(MeshBuilder& b, const PlantData& k, int variant) {
    const float r = variant == 0 ? 0.5f : 0.42f;
    // The squashed sphere is 0.8 r tall on either side of its centre at 0.75 r, so it dips just
    // below the ground and tops out at 1.55 r.
    b.SetTransform({0, r * 0.75f, 0}, engine::math::Identity, {1.2f, 0.8f, 1.2f});
    b.SetColor(k.Color());
    b.Sphere({0, 0, 0}, r, 10, 6);
    // Without the reset the stem and leaf below would be flattened and raised along with the
    // fruit.
    b.ResetTransform();
    b.SetColor(k.AccentColor());
    b.Cylinder({0, r * 1.3f, 0}, 0.05f, 0.03f, 0.18f, 5);
    b.Blade({0, 0.02f, 0}, {0.7f, 0.05f, 0.3f}, 0.3f);
}

void Bush(MeshBuilder& b, const PlantData& k) {
    b.SetColor(k.AccentColor());
    b.Sphere({0, 0.35f, 0}, 0.4f, 7, 4);
    b.SetColor(k.Color());
    for (int i = 0; i < 4; ++i) b.Sphere(Around(i, 4, 0.3f) + Vector3(0, 0.55f, 0), 0.14f, 6, 3);
}

void Spikes(MeshBuilder& b, const PlantData& k, int variant) {
    b.SetColor(k.AccentColor());
    b.Sphere({0, 0.25f, 0}, 0.35f, 7, 4);
    b.SetColor(k.Color());
    const int n = variant == 0 ? 7 : 6;
    for (int i = 0; i < n; ++i) {
        Vector3 base = Around(i, n, 0.2f) + Vector3(0, 0.3f, 0);
        b.Cylinder(base * 1.3f + Vector3(0, 0.25f, 0), 0.05f, 0.0f, 0.4f, 4);
    }
}
} // namespace

const std::shared_ptr<engine::Material>& PlantMeshes::Material() {
    // Made on the first call and kept for the rest of the run; a change to it shows on everything
    // drawn with it.
    static const std::shared_ptr<engine::Material> material =
        engine::Material::Create(engine::ShaderKind::LitOpaque, {1, 1, 1, 1}, "Plants");
    return material;
}

// The id must match exactly. Variant 0 is the fuller form in the shapes that vary their size or
// count; Bush takes no variant.
std::shared_ptr<engine::Mesh> PlantMeshes::Plant(const PlantData& k, int variant) {
    MeshBuilder b;
    const std::string& id = k.Id();
    if (id == "wheat")
        Stalks(b, k, variant);
    else if (id == "corn")
        Corn(b, k, variant);
    else if (id == "sunflower")
        Sunflower(b, k, variant);
    else if (id == "cabbage")
        Balls(b, k, variant, 0.38f, 1, false);
    else if (id == "carrot")
        Carrot(b, k, variant);
    else if (id == "tomato")
        Balls(b, k, variant, 0.13f, 5, true);
    else if (id == "cotton")
        Balls(b, k, variant, 0.12f, 6, true);
    else if (id == "lavender")
        Spikes(b, k, variant);
    else if (id == "pumpkin")
        Pumpkin(b, k, variant);
    else
        Bush(b, k);
    return b.Build(id + " plant " + std::to_string(variant));
}

std::shared_ptr<engine::Mesh> PlantMeshes::Sheaf(const PlantData& k) {
    MeshBuilder b;
    // The cylinders are built upright around the origin, then this turn lays them along X. Lifted
    // by 0.3, the twine of radius 0.3 just touches the ground.
    b.SetTransform({0, 0.3f, 0}, engine::math::AngleAxis(90, engine::math::Forward));
    b.SetColor(k.Color());
    b.Cylinder({0, -0.5f, 0}, 0.28f, 0.28f, 1.0f, 8);
    b.SetColor(kTwine);
    b.Cylinder({0, -0.08f, 0}, 0.3f, 0.3f, 0.16f, 8);
    b.SetColor(k.AccentColor());
    b.Cylinder({0, 0.5f, 0}, 0.22f, 0.1f, 0.12f, 8);
    return b.Build(k.Id() + " sheaf");
}

std::shared_ptr<engine::Mesh> PlantMeshes::Cargo(const PlantData& k) {
    MeshBuilder b;
    b.SetColor(k.Color());
    b.Box({0, 0.2f, 0}, {1.1f, 0.4f, 1.5f});
    b.SetColor(Shade(k.Color(), 1.1f));
    b.Sphere({-0.25f, 0.45f, -0.3f}, 0.35f, 7, 4);
    b.Sphere({0.25f, 0.45f, 0.35f}, 0.32f, 7, 4);
    b.SetColor(k.AccentColor());
    b.Sphere({0.1f, 0.55f, -0.05f}, 0.25f, 6, 3);
    return b.Build(k.Id() + " cargo");
}

} // namespace game
