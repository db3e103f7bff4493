/*
 * Builds the mesh of a loaded cargo bed for a plant kind. Cargo lays a full bed, then picks a
 * helper by the plant's id to pile the load on it; the helpers draw through the same ModelKit into
 * one MeshBuilder, with Push and Pop placing the turned or scaled pieces. Positions and tilts come
 * from the loop index rather than from random numbers, so a kind gives the same model each time.
 */
#include "game/content/CargoModels.h"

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

const Color kTwine = ModelKit::Hex("#8A5A2B");
const Color kLeaf = ModelKit::Hex("#3E8A2E");
const Color kWood = ModelKit::Hex("#B98550");

// A heap of `n` items laid out in rows across the bed.
template <class F> void Rows(int nx, int nz, float dx, float dz, F&& item) {
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            // Centred on the origin: two columns 0.72 apart land at -0.36 and 0.36, and a single
            // one at 0.
            const float x = (static_cast<float>(i) - (nx - 1) * 0.5f) * dx;
            const float z = (static_cast<float>(j) - (nz - 1) * 0.5f) * dz;
            item(i, j, x, z);
        }
}

void Bales(ModelKit& k, Color c, Color a) {
    Rows(2, 2, 0.72f, 1.0f, [&](int i, int j, float x, float z) {
        k.Bar({x, 0.12f, z}, 0.34f, 0.9f, Axis::Z, 10, (i + j) % 2 ? c : ModelKit::Shade(c, 1.08f));
        k.Bar({x, 0.12f, z - 0.25f}, 0.35f, 0.05f, Axis::Z, 10, kTwine);
        k.Bar({x, 0.12f, z + 0.25f}, 0.35f, 0.05f, Axis::Z, 10, kTwine);
        k.Bar({x, 0.12f, z + 0.46f}, 0.22f, 0.01f, Axis::Z, 10, a);
    });
    k.Bar({0, 0.72f, 0}, 0.34f, 0.9f, Axis::Z, 10, ModelKit::Shade(c, 1.12f));
    k.Bar({0, 0.72f, 0.46f}, 0.22f, 0.01f, Axis::Z, 10, a);
}

void Cobs(ModelKit& k, Color c, Color a) {
    for (int i = 0; i < 14; ++i) {
        // Fourteen cobs fill rows of four, the last row with two; the rows from i = 8 on are
        // raised by 0.2. Cob 13 lies at x -0.18, z 0.75.
        const float x = -0.55f + 0.37f * static_cast<float>(i % 4);
        const float z = -0.75f + 0.5f * static_cast<float>((i / 4) % 4);
        const float y = i < 8 ? 0.0f : 0.2f;
        // The multiplier scatters the headings: 0, 47, 94, 141, then 188 wraps to 8 degrees.
        k.Push({x, y, z}, engine::math::AngleAxis(static_cast<float>(i * 47 % 180), {0, 1, 0}));
        k.Prism({0, 0, 0}, {0.16f, 0.16f, 0.5f}, Axis::Z, 6, i % 3 ? c : ModelKit::Shade(c, 1.1f));
        k.Blade({0, 0, -0.25f}, {0.08f, 0.05f, -0.45f}, 0.12f, a);
        k.Pop();
    }
}

void Heads(ModelKit& k, Color c, Color a) {
    Rows(2, 3, 0.7f, 0.62f, [&](int i, int j, float x, float z) {
        // Neighbours alternate in tilt and in height, 0.05 or 0.17, so the broad discs do not lie
        // in one plane.
        const float tilt = (i + j) % 2 ? 18.0f : -14.0f;
        k.Push({x, 0.05f + 0.12f * static_cast<float>((i + j) % 2), z},
               engine::math::AngleAxis(tilt, {1, 0, 0}));
        k.Frustum({0, 0, 0}, 0.34f, 0.34f, 0.06f, 10, c);
        k.Frustum({0, 0.05f, 0}, 0.18f, 0.15f, 0.04f, 8, a);
        k.Pop();
    });
}

void Balls(ModelKit& k, Color c, Color a, float r, int layers, bool leafy) {
    for (int layer = 0; layer < layers; ++layer) {
        // Each layer loses a row and a column, and as Rows centres both, its balls sit over the
        // gaps below: 3 by 4, then 2 by 3. A fourth layer would have no columns and add nothing.
        const int nx = 3 - layer, nz = 4 - layer;
        Rows(nx, nz, r * 1.85f, r * 1.85f, [&](int i, int j, float x, float z) {
            const Vector3 at{x, static_cast<float>(layer) * r * 1.5f, z};
            k.Ball(at, r, (i + j + layer) % 2 ? c : ModelKit::Shade(c, 1.1f), 7, 4);
            if (leafy) k.Ball(at + Vector3(0, r * 0.35f, 0), r * 0.75f, a, 6, 3);
        });
    }
}

void Carrots(ModelKit& k, Color c, Color a) {
    for (int i = 0; i < 12; ++i) {
        const float x = -0.5f + 0.33f * static_cast<float>(i % 4);
        const float z = -0.5f + 0.5f * static_cast<float>(i / 4);
        const float y = 0.05f + 0.1f * static_cast<float>(i % 2);
        // The turn about Z, from -20 to 19 degrees, applies first and the quarter turn about X
        // then lays the root down, so the roots fan out.
        k.Push({x, y, z}, engine::math::AngleAxis(90, {1, 0, 0}) *
                              engine::math::AngleAxis(static_cast<float>(i * 31 % 40) - 20, {0, 0, 1}));
        k.Cone({0, 0, 0}, 0.11f, 0.55f, 6, c);
        k.Blade({0, 0, 0}, {0.05f, -0.35f, 0.05f}, 0.12f, a);
        k.Pop();
    }
}

void Crate(ModelKit& k, Color c, Color a) {
    k.Box({0, 0.05f, 0}, {1.45f, 0.36f, 1.9f}, kWood);
    k.Box({0, 0.05f, 0}, {1.5f, 0.06f, 1.95f}, ModelKit::Shade(kWood, 0.8f));
    Rows(4, 5, 0.32f, 0.36f, [&](int i, int j, float x, float z) {
        k.Ball({x, 0.28f, z}, 0.15f, (i + j) % 2 ? c : ModelKit::Shade(c, 0.9f), 6, 4);
        if ((i + j) % 3 == 0) k.Box({x, 0.44f, z}, {0.08f, 0.03f, 0.08f}, a);
    });
}

void Fluff(ModelKit& k, Color c, Color a) {
    for (int i = 0; i < 16; ++i) {
        const float x = -0.5f + 0.33f * static_cast<float>(i % 4);
        const float z = -0.7f + 0.46f * static_cast<float>(i / 4);
        // Heights cycle through 0.1, 0.22 and 0.34, so the pattern shifts from one row of four to
        // the next.
        const float y = 0.1f + 0.12f * static_cast<float>((i * 7) % 3);
        k.Ball({x, y, z}, 0.22f, i % 2 ? c : ModelKit::Shade(c, 0.94f), 6, 4);
        if (i % 4 == 1) k.Ball({x, y - 0.12f, z}, 0.08f, a, 5, 3);
    }
}

void Bundles(ModelKit& k, Color c, Color a) {
    Rows(3, 2, 0.45f, 0.95f, [&](int i, int j, float x, float z) {
        (void)i;
        (void)j;
        k.Push({x, 0.12f, z}, engine::math::AngleAxis(90, {1, 0, 0}));
        k.Frustum({0, -0.45f, 0}, 0.1f, 0.16f, 0.55f, 6, a);
        k.Frustum({0, 0.1f, 0}, 0.16f, 0.2f, 0.35f, 6, c);
        k.Bar({0, -0.1f, 0}, 0.12f, 0.06f, Axis::Y, 6, kTwine);
        k.Pop();
    });
}

void Pumpkins(ModelKit& k, Color c, Color a) {
    for (float z : {-0.5f, 0.5f}) {
        k.Push({0, 0.12f, z}, engine::math::Identity, {1.2f, 0.8f, 1.2f});
        k.Ball({0, 0, 0}, 0.48f, c, 10, 6);
        // Popped before the stem is drawn, so the squashing scale touches only the ball.
        k.Pop();
        k.Bar({0, 0.55f, z}, 0.05f, 0.2f, Axis::Y, 5, a);
    }
    k.Blade({-0.3f, 0.2f, 0}, {-0.6f, 0.3f, 0.2f}, 0.3f, kLeaf);
}

void Heap(ModelKit& k, Color c, Color a) {
    k.Tapered({0, 0.05f, 0}, {1.4f, 0.35f, 1.9f}, {0.9f, 1.3f}, 0, c);
    k.Ball({-0.25f, 0.3f, -0.3f}, 0.35f, ModelKit::Shade(c, 1.1f), 7, 4);
    k.Ball({0.25f, 0.3f, 0.35f}, 0.32f, a, 7, 4);
}
} // namespace

std::shared_ptr<engine::Mesh> CargoModels::Cargo(const PlantData& kind) {
    engine::MeshBuilder b;
    ModelKit k(b);
    const Color c = kind.Color(), a = kind.AccentColor();
    // The bed full to its rim, the load heaped above it.
    k.Tapered({0, 0.02f, 0}, {1.58f, 0.3f, 2.26f}, {1.3f, 1.9f}, 0, ModelKit::Shade(c, 0.8f));
    // Raises the origin by 0.22, so the helpers measure heights from there; each must pop what it
    // pushes for the Pop below to match.
    k.Push({0, 0.22f, 0});
    // Ids without a case get Heap. Corn passes its colours swapped, so the cobs take the accent
    // and the blades the main colour.
    const std::string& id = kind.Id();
    if (id == "wheat")
        Bales(k, c, a);
    else if (id == "corn")
        Cobs(k, a, c);
    else if (id == "sunflower")
        Heads(k, c, a);
    else if (id == "cabbage")
        Balls(k, c, a, 0.26f, 2, true);
    else if (id == "carrot")
        Carrots(k, c, a);
    else if (id == "tomato")
        Crate(k, c, a);
    else if (id == "cotton")
        Fluff(k, c, a);
    else if (id == "lavender")
        Bundles(k, c, a);
    else if (id == "pumpkin")
        Pumpkins(k, c, a);
    else
        Heap(k, c, a);
    k.Pop();
    return b.Build(id + " cargo");
}

} // namespace game
