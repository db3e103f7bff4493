/*
 * Builds the meshes of the world in code: wall blocks in several looks, soil patches, trees,
 * bushes and gift boxes. For a block, a look is first chosen from its name and colour, then one
 * shape function fills a mesh builder through a model kit, drawing its variations from a seeded
 * number sequence. Those shape functions work in coordinates centred on the block, with the ground
 * at minus half its height. Long shapes are laid out along the longer side through a small helper,
 * so one piece of code serves both directions. Each call builds a new mesh and keeps nothing
 * between calls, so reuse is up to the caller.
 */
#include "game/content/WorldModels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/content/ModelKit.h"

namespace game {
namespace {
using engine::Color;
using engine::Vector3;
using Axis = ModelKit::Axis;

// Several looks share these entries: kLeafLight colours tree crowns, bushes and the discs on
// water, so changing it reaches all of them.
const Color kHedge = ModelKit::Hex("#3F8F3A");
const Color kHedgeLight = ModelKit::Hex("#5BAE45");
const Color kRail = ModelKit::Hex("#F4F1E8");
const Color kTrunk = ModelKit::Hex("#7A5230");
const Color kLeaf = ModelKit::Hex("#3E9A3C");
const Color kLeafLight = ModelKit::Hex("#67BF48");
const Color kWhite = ModelKit::Hex("#F6F2EA");
const Color kWindow = ModelKit::Hex("#3C5A78");
const Color kSand = ModelKit::Hex("#E2CF96");
const Color kWater = ModelKit::Hex("#3E8FD6");
const Color kWaterLight = ModelKit::Hex("#7CC4F2");
const Color kGrass = ModelKit::Hex("#5FA83E");
const Color kSnow = ModelKit::Hex("#F4F8FF");

// A small deterministic sequence, so every copy of a world looks the same.
struct Dice {
    std::uint32_t s;
    // Steps the 32-bit state, which wraps on overflow as intended, and drops its low 8 bits. The
    // 24 bits left fit a float exactly, so the result is at least 0 and below 1.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFFFF) / 16777216.0f;
    }
    // Uses up one number per call. Adding, removing or reordering calls in a shape therefore
    // changes everything drawn after that point for the same seed.
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Case matters here: "Dune" does not match "dune".
bool Has(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

// Walks a long block in steps along its longer side.
struct Run {
    // In a run, u goes along the longer side, v across it, and height comes last in both
    // functions. At(5, 1, 2) is (5, 2, 1) for a run along x and (1, 2, 5) for one along z.
    bool alongX;
    float length, depth;
    Vector3 At(float u, float v, float y) const { return alongX ? Vector3(u, y, v) : Vector3(v, y, u); }
    Vector3 Size(float lu, float lv, float ly) const {
        return alongX ? Vector3(lu, ly, lv) : Vector3(lv, ly, lu);
    }
};
// A square block counts as running along x.
Run RunOf(const Vector3& size) {
    const bool alongX = size.x >= size.z;
    return {alongX, alongX ? size.x : size.z, alongX ? size.z : size.x};
}

// A box between u0..u1, v0..v1 and y0..y1 of a run, from its corners, so neighbouring pieces share
// their edges exactly. Its bottom and, unless asked, its ends are left out: they lie on the ground
// or against the next piece.
void Slab(engine::MeshBuilder& b, const Run& r, float u0, float u1, float v0, float v1, float y0, float y1,
          bool startEnd, bool finishEnd) {
    // The centre tells Quad which way is out. Both long sides below list their corners in the same
    // order, so without it one of them would face inward.
    const Vector3 c = r.At((u0 + u1) * 0.5f, (v0 + v1) * 0.5f, (y0 + y1) * 0.5f);
    b.Quad(r.At(u0, v0, y1), r.At(u1, v0, y1), r.At(u1, v1, y1), r.At(u0, v1, y1), c);
    for (float v : {v0, v1}) b.Quad(r.At(u0, v, y0), r.At(u1, v, y0), r.At(u1, v, y1), r.At(u0, v, y1), c);
    if (startEnd) b.Quad(r.At(u0, v0, y0), r.At(u0, v1, y0), r.At(u0, v1, y1), r.At(u0, v0, y1), c);
    if (finishEnd) b.Quad(r.At(u1, v0, y0), r.At(u1, v1, y0), r.At(u1, v1, y1), r.At(u1, v0, y1), c);
}

// The body takes the lower three quarters of the height, a row of round lumps grows out of its
// top, and a rail on posts runs along each face. Lumps are laid out before the pieces are cut, so
// the cuts do not change the look.
void Hedge(ModelKit& k, const Vector3& size, Dice& d) {
    engine::MeshBuilder& b = k.builder();
    const Run r = RunOf(size);
    const float y0 = -size.y * 0.5f;
    const float h = size.y * 0.75f;
    const float half = r.length * 0.5f, side = r.depth * 0.5f;
    struct Lump {
        float u, v, rad;
    };
    // One lump per 1.7 m, rounded down but at least one: 30 m gives 17, spread evenly at about
    // 1.76 m.
    std::vector<Lump> lumps(static_cast<std::size_t>(std::max(1, static_cast<int>(r.length / 1.7f))));
    for (std::size_t i = 0; i < lumps.size(); ++i) {
        Lump& l = lumps[i];
        l.u = -half + r.length * (static_cast<float>(i) + 0.5f) / static_cast<float>(lumps.size());
        l.rad = r.depth * d.Range(0.5f, 0.62f);
        l.v = d.Range(-0.1f, 0.1f);
    }
    // Counts the gaps, not the posts: 30 m gives 10 gaps and so 11 posts, one at each end.
    const int posts = std::max(2, static_cast<int>(r.length / 3.0f));
    const float railV = side + 0.18f;
    // In pieces of about 16 m, drawn only while in view (Mesh::pieces).
    const int pieces = std::max(1, static_cast<int>(std::ceil(r.length / 16.0f)));
    auto edge = [&](int p) { return -half + r.length * static_cast<float>(p) / static_cast<float>(pieces); };
    // These two counters run on across the pieces, so each lump and post is drawn once, in the
    // piece that holds its centre.
    std::size_t lump = 0;
    int post = 0;
    for (int p = 0; p < pieces; ++p) {
        // The last piece ends at the exact half length rather than at a computed edge, which
        // rounding could put slightly off.
        const float u0 = edge(p), u1 = p + 1 == pieces ? half : edge(p + 1);
        const bool first = p == 0, last = p + 1 == pieces;
        b.NextPiece();
        b.SetColor(kHedge);
        Slab(b, r, u0, u1, -side, side, y0, y0 + h, first, last);
        // The lumps are in order of u, so the loop can stop at the first one beyond this piece.
        // The last piece takes all that remain.
        for (; lump < lumps.size() && (last || lumps[lump].u < u1); ++lump) {
            const Lump& l = lumps[lump];
            // The band round a lump's foot lies inside the hedge, but at its two ends.
            const bool inside =
                lump > 0 && lump + 1 < lumps.size() && std::fabs(l.v) + l.rad * 0.7072f <= side;
            // 0.7072 is just over the sine of 45 degrees, the relative width of the ring above the
            // lowest band. With a depth of 2, the widest lump gives 0.1 + 1.24 * 0.7072 = 0.98,
            // within the side of 1, so that band can be left out.
            b.SetColor(lump % 2 ? kHedge : kHedgeLight)
                .Sphere(r.At(l.u, l.v, y0 + h + l.rad * 0.15f), l.rad, 7, 4, !inside);
        }
        // A white rail along both faces.
        b.SetColor(kRail);
        for (float v : {-railV, railV})
            Slab(b, r, u0, u1, v - 0.04f, v + 0.04f, y0 + 0.69f, y0 + 0.81f, first, last);
        for (; post <= posts; ++post) {
            const float u = -half + r.length * static_cast<float>(post) / static_cast<float>(posts);
            // A post on or past the cut waits for the next piece. The last piece skips this test,
            // or the post at the very end would be lost.
            if (!last && u >= u1) break;
            for (float v : {-railV, railV}) b.Box(r.At(u, v, y0 + 0.45f), r.Size(0.12f, 0.12f, 0.9f), false);
        }
    }
}

void Gable(ModelKit& k, const Vector3& center, const Vector3& size, bool alongX, Color color) {
    // A ridge roof: two slopes meeting over the long axis.
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    // The bits of the index pick the corner: 1 for x, 2 for top, 4 for z. The top corners are
    // pulled in to the ridge line.
    Vector3 p[8];
    for (int i = 0; i < 8; ++i) {
        const bool px = i & 1, py = i & 2, pz = i & 4;
        float x = px ? hx : -hx, z = pz ? hz : -hz;
        if (py) {
            if (alongX)
                z = 0;
            else
                x = 0;
        }
        // The given centre is the middle of the roof's base, not of its volume. The tiny shift
        // below keeps the ridge 2 mm wide, so no two corners of the hull coincide.
        p[i] = center + Vector3(x, py ? size.y : 0, z);
        if (py)
            p[i] += Vector3(alongX ? 0 : (px ? 0.001f : -0.001f), 0, alongX ? (pz ? 0.001f : -0.001f) : 0);
    }
    k.Hull(p, color);
}

// Only the footprint follows the block. Heights are fixed from the ground up: a barn has 4 m walls
// and its ridge at 4 + 0.1 + 3.5 = 7.6 m, whatever size.y is.
void Building(ModelKit& k, const Vector3& size, Color walls, bool barn) {
    const float y0 = -size.y * 0.5f;
    const bool alongX = size.x >= size.z;
    const float h = barn ? 4.0f : 5.0f;
    k.Box({0, y0 + h * 0.5f, 0}, {size.x, h, size.z}, walls);
    // Trim on the corners and along the eaves.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            k.Box({sx * size.x * 0.5f, y0 + h * 0.5f, sz * size.z * 0.5f}, {0.3f, h, 0.3f}, kWhite);
    k.Box({0, y0 + h, 0}, {size.x + 0.4f, 0.2f, size.z + 0.4f}, kWhite);
    // The roof is what the game camera sees: a bold one, with a white ridge.
    const Color roof = barn ? ModelKit::Shade(walls, 0.72f) : ModelKit::Hex("#B4532F");
    const float pitch = barn ? 3.5f : 3.0f;
    // Starts on top of the eaves board, which is 0.2 thick around the wall's top, and overhangs
    // the walls by 0.5 on each side.
    Gable(k, {0, y0 + h + 0.1f, 0}, {size.x + 1.0f, pitch, size.z + 1.0f}, alongX, roof);
    k.Box({0, y0 + h + 0.1f + pitch, 0},
          alongX ? Vector3(size.x + 1.1f, 0.22f, 0.4f) : Vector3(0.4f, 0.22f, size.z + 1.1f), kWhite);
    const float longSide = alongX ? size.x : size.z;
    const float shortSide = alongX ? size.z : size.x;
    if (barn) {
        // Big doors with the white cross, on both long faces.
        for (float s : {-1.0f, 1.0f}) {
            // The door, bar and brace share this centre and differ in thickness, so their outer
            // faces lie 0.045, 0.06 and 0.065 outside the wall. Equal depths would make them
            // flicker through each other.
            const Vector3 at = alongX ? Vector3(0, y0 + 1.6f, s * (shortSide * 0.5f + 0.02f))
                                      : Vector3(s * (shortSide * 0.5f + 0.02f), y0 + 1.6f, 0);
            const Vector3 door = alongX ? Vector3(4, 3.2f, 0.05f) : Vector3(0.05f, 3.2f, 4);
            k.Box(at, door, ModelKit::Shade(walls, 0.75f));
            k.Box(at, alongX ? Vector3(4.1f, 0.25f, 0.08f) : Vector3(0.08f, 0.25f, 4.1f), kWhite);
            // One of the two rotations is always by zero; the other tilts the brace in the plane
            // of the wall. At 38 degrees its 5 m span about 3.9 across and 3.1 up, close to the
            // size of the door.
            k.Push(at, engine::math::AngleAxis(alongX ? 38.0f : 0.0f, {0, 0, 1}) *
                           engine::math::AngleAxis(alongX ? 0.0f : 38.0f, {1, 0, 0}));
            k.Box({0, 0, 0}, alongX ? Vector3(5, 0.2f, 0.09f) : Vector3(0.09f, 0.2f, 5), kWhite);
            k.Pop();
        }
        return;
    }
    // One column per 4 m of wall, at least two: 18 m gives 4, centred at -6.75, -2.25, 2.25 and
    // 6.75.
    const int windows = std::max(2, static_cast<int>(longSide / 4.0f));
    for (int i = 0; i < windows; ++i) {
        const float u =
            -longSide * 0.5f + longSide * (static_cast<float>(i) + 0.5f) / static_cast<float>(windows);
        for (float s : {-1.0f, 1.0f}) {
            for (float y : {y0 + 1.5f, y0 + 3.6f}) {
                const Vector3 at = alongX ? Vector3(u, y, s * (shortSide * 0.5f + 0.02f))
                                          : Vector3(s * (shortSide * 0.5f + 0.02f), y, u);
                k.Box(at, alongX ? Vector3(1.2f, 1.1f, 0.06f) : Vector3(0.06f, 1.1f, 1.2f), kWhite);
                // The pane is as thick as its frame, so it is moved 0.02 further out to show. The
                // factor s makes that outward on both faces.
                k.Box(at + (alongX ? Vector3(0, 0, s * 0.02f) : Vector3(s * 0.02f, 0, 0)),
                      alongX ? Vector3(0.95f, 0.85f, 0.06f) : Vector3(0.06f, 0.85f, 0.95f), kWindow);
            }
        }
    }
}

// Everything lies flat near the ground, whatever the block's height. The shore reaches up to 0.06,
// the surface to 0.10, and the marks sit on it from 0.10 to 0.11, so no two tops share a plane.
void Water(ModelKit& k, const Vector3& size, Dice& d, bool ice) {
    const float y0 = -size.y * 0.5f;
    const Color edge = ice ? kSnow : kSand;
    const Color surface = ice ? ModelKit::Hex("#CFE9F7") : kWater;
    k.Prism({0, y0 + 0.03f, 0}, {size.x + 1.6f, 0.06f, size.z + 1.6f}, Axis::Y, 8, edge);
    k.Prism({0, y0 + 0.07f, 0}, {size.x, 0.06f, size.z}, Axis::Y, 8, surface);
    const Run r = RunOf(size);
    const int marks = std::max(3, static_cast<int>(r.length / 6.0f));
    for (int i = 0; i < marks; ++i) {
        const float u = d.Range(-r.length * 0.42f, r.length * 0.42f);
        const float v = d.Range(-r.depth * 0.3f, r.depth * 0.3f);
        if (ice) {
            k.Box(r.At(u, v, y0 + 0.105f), r.Size(d.Range(1.5f, 4.0f), 0.08f, 0.01f),
                  ModelKit::Hex("#9CCBE6"));
        } else {
            k.Box(r.At(u, v, y0 + 0.105f), r.Size(d.Range(1.0f, 3.0f), 0.25f, 0.01f), kWaterLight);
            // Every third mark also puts a disc at the water's edge. The sides alternate, since i
            // is 0, 3, 6 and so on: even values take the negative side, odd ones the positive.
            if (i % 3 == 0)
                k.Frustum(r.At(u * 0.9f, r.depth * 0.5f * (i % 2 ? 1.0f : -1.0f), y0 + 0.08f), 0.45f, 0.45f,
                          0.04f, 7, kLeafLight);
        }
    }
}

void Trees(ModelKit& k, const Vector3& size, Dice& d) {
    const Run r = RunOf(size);
    const float y0 = -size.y * 0.5f;
    k.Box(r.At(0, 0, y0 + 0.05f), r.Size(r.length, r.depth + 1.0f, 0.1f), ModelKit::Hex("#4E9536"));
    // 20 m gives 4 trees, centred at -7.5, -2.5, 2.5 and 7.5; a short block still gets one.
    const int n = std::max(1, static_cast<int>(r.length / 4.5f));
    for (int i = 0; i < n; ++i) {
        const float u = -r.length * 0.5f + r.length * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float v = d.Range(-0.6f, 0.6f);
        const float h = d.Range(3.2f, 4.5f);
        const Vector3 base = r.At(u, v, y0);
        k.Frustum(base, 0.3f, 0.22f, h * 0.5f, 6, kTrunk);
        // Round crowns alternate with stacked cones. Both kinds start below the trunk's top at
        // half the height, so no gap shows between trunk and crown.
        if (i % 2) {
            k.Ball(base + Vector3(0, h * 0.75f, 0), d.Range(1.6f, 2.1f), kLeaf, 8, 5);
            k.Ball(base + Vector3(0.5f, h * 0.95f, 0.3f), 1.1f, kLeafLight, 7, 4);
        } else {
            k.Cone(base + Vector3(0, h * 0.35f, 0), 1.9f, h * 0.9f, 8, kLeaf);
            k.Cone(base + Vector3(0, h * 0.75f, 0), 1.3f, h * 0.7f, 8, kLeafLight);
        }
    }
}

void Rocks(ModelKit& k, const Vector3& size, Color color, Dice& d) {
    const float y0 = -size.y * 0.5f;
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    // The body stops at 80 percent of the height and narrows to 75 percent of the footprint. The
    // grass cover below uses both figures: it rests at that height and, at 70 percent, stays
    // within the top.
    k.Tapered({0, y0 + size.y * 0.4f, 0}, {size.x, size.y * 0.8f, size.z}, {size.x * 0.75f, size.z * 0.75f},
              0, color);
    // Boulders go by area, one per 40 square metres and at least 4: a 20 by 16 block gets 8.
    const int n = std::max(4, static_cast<int>((size.x * size.z) / 40.0f));
    for (int i = 0; i < n; ++i) {
        const Vector3 at{d.Range(-hx * 0.8f, hx * 0.8f), y0 + size.y * d.Range(0.5f, 0.9f),
                         d.Range(-hz * 0.8f, hz * 0.8f)};
        const float s = d.Range(1.2f, 2.6f);
        k.Push(at, engine::math::AngleAxis(d.Range(0, 90), {0, 1, 0}) *
                       engine::math::AngleAxis(d.Range(-15, 15), {1, 0, 0}));
        k.Prism({0, 0, 0}, {s * 1.4f, s, s * 1.2f}, Axis::Y, 6,
                i % 2 ? ModelKit::Shade(color, 1.12f) : ModelKit::Shade(color, 0.92f));
        k.Pop();
    }
    // Grass on the flat top.
    k.Box({0, y0 + size.y * 0.8f + 0.02f, 0}, {size.x * 0.7f, 0.04f, size.z * 0.7f},
          ModelKit::Mix(color, kGrass, 0.6f));
}

void Dune(ModelKit& k, const Vector3& size, Color color, Dice& d) {
    const float y0 = -size.y * 0.5f;
    // A unit ball scaled into a mound. Its centre is on the ground, so the lower half is buried
    // and the radii are half the footprint.
    k.Push({0, y0, 0}, engine::math::Identity, {size.x * 0.5f, size.y * 0.55f, size.z * 0.5f});
    k.Ball({0, 0, 0}, 1.0f, color, 12, 6);
    k.Pop();
    for (int i = 0; i < 3; ++i) {
        // An offset of up to a quarter plus a radius of a quarter reaches at most half the width,
        // so these crests stay within the block's sides. They rise to 0.75 of its height, above
        // the main mound's 0.55.
        const Vector3 at{d.Range(-size.x * 0.25f, size.x * 0.25f), y0,
                         d.Range(-size.z * 0.25f, size.z * 0.25f)};
        k.Push(at, engine::math::Identity, {size.x * 0.25f, size.y * 0.75f, size.z * 0.22f});
        k.Ball({0, 0, 0}, 1.0f, ModelKit::Shade(color, 1.06f), 10, 5);
        k.Pop();
    }
}

// Three courses at 0.9 m spacing, with stones 0.84 high so that joints show. The height is fixed,
// and the grass cap sits just above the top course.
void Terrace(ModelKit& k, const Vector3& size, Color color, Dice& d) {
    const Run r = RunOf(size);
    const float y0 = -size.y * 0.5f;
    const int stones = std::max(2, static_cast<int>(r.length / 1.4f));
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < stones; ++i) {
            // The middle course is shifted by a quarter of a stone, so its joints do not line up
            // with those above and below.
            const float off = row % 2 ? 0.5f : 0.0f;
            const float u = -r.length * 0.5f + r.length * (static_cast<float>(i) + 0.5f + off * 0.5f) /
                                                   static_cast<float>(stones);
            // Skips a shifted stone that would stick out too far. At a length of 10 there are 7
            // stones of 1.43, and the last of the middle course would be centred 0.36 from the
            // end.
            if (u > r.length * 0.5f - 0.4f) continue;
            const float y = y0 + 0.45f + 0.9f * static_cast<float>(row);
            k.Box(r.At(u, 0, y), r.Size(r.length / static_cast<float>(stones) - 0.08f, r.depth, 0.84f),
                  ModelKit::Shade(color, d.Range(0.85f, 1.15f)));
        }
    }
    k.Box(r.At(0, 0, y0 + 2.75f), r.Size(r.length, r.depth + 0.2f, 0.12f), kGrass);
}

void Canyon(ModelKit& k, const Vector3& size, Color color, Dice& d) {
    const Run r = RunOf(size);
    const float y0 = -size.y * 0.5f;
    const int n = std::max(2, static_cast<int>(r.length / 3.5f));
    for (int i = 0; i < n; ++i) {
        const float u = -r.length * 0.5f + r.length * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float h = d.Range(3.0f, 6.5f);
        // At least as wide as its share of the length, so columns meet or overlap: 14 m gives 4
        // shares of 3.5, with widths from 3.5 to 4.9.
        const float w = r.length / static_cast<float>(n) * d.Range(1.0f, 1.4f);
        k.Box(r.At(u, d.Range(-0.6f, 0.6f), y0 + h * 0.5f), r.Size(w, r.depth * d.Range(0.8f, 1.05f), h),
              ModelKit::Shade(color, d.Range(0.85f, 1.15f)));
        k.Box(r.At(u, 0, y0 + h * d.Range(0.3f, 0.6f)), r.Size(w * 1.02f, r.depth * 1.08f, 0.2f),
              ModelKit::Shade(color, 1.25f));
    }
}

// Fills the block's exact size, with a thin lid added on top that overhangs by 0.05.
void Crates(ModelKit& k, const Vector3& size, Color color) {
    const float y0 = -size.y * 0.5f;
    k.Box({0, y0 + size.y * 0.5f, 0}, size, color);
    k.Box({0, y0 + size.y + 0.05f, 0}, {size.x + 0.1f, 0.1f, size.z + 0.1f}, ModelKit::Shade(color, 0.8f));
}
} // namespace

// The first match wins, so the order of the tests matters: a name with both "House" and "Tree"
// becomes a house. Anything that is not a block is a hedge, whatever its name, and an unmatched
// block is a crate.
WorldModels::BlockLook WorldModels::LookFor(std::string_view name, bool block, const Color& color) {
    if (!block) return BlockLook::Hedge;
    if (Has(name, "Barn")) return BlockLook::Barn;
    if (Has(name, "Manor") || Has(name, "House")) return BlockLook::House;
    // The name cannot tell ice from water, so the colour does. All three channels must be pale:
    // (0.8, 0.9, 0.95) is ice, while (0.6, 0.9, 0.95) is water.
    if (Has(name, "River") || Has(name, "Channel") || Has(name, "Pond") || Has(name, "Lake"))
        return color.r > 0.7f && color.g > 0.8f && color.b > 0.85f ? BlockLook::Ice : BlockLook::Water;
    if (Has(name, "Tree")) return BlockLook::Trees;
    if (Has(name, "Hill") || Has(name, "Plateau") || Has(name, "Boulder") || Has(name, "Rock"))
        return BlockLook::Rocks;
    if (Has(name, "Dune")) return BlockLook::Dune;
    if (Has(name, "Step") || Has(name, "Terrace")) return BlockLook::Terrace;
    if (Has(name, "Canyon") || Has(name, "Cliff")) return BlockLook::Canyon;
    return BlockLook::Crate;
}

// Hedges, water, ice and trees ignore the colour and use the fixed palette. Barns, houses and
// crates ignore the seed.
std::shared_ptr<engine::Mesh> WorldModels::Block(BlockLook look, const Vector3& size, const Color& color,
                                                 std::uint32_t seed) {
    engine::MeshBuilder b;
    ModelKit k(b);
    // The low bit is forced on, so seeds 2 and 3 give the same block.
    Dice d{seed | 1u};
    switch (look) {
    case BlockLook::Hedge:
        Hedge(k, size, d);
        break;
    case BlockLook::Barn:
        Building(k, size, color, true);
        break;
    case BlockLook::House:
        Building(k, size, color, false);
        break;
    case BlockLook::Water:
        Water(k, size, d, false);
        break;
    case BlockLook::Ice:
        Water(k, size, d, true);
        break;
    case BlockLook::Trees:
        Trees(k, size, d);
        break;
    case BlockLook::Rocks:
        Rocks(k, size, color, d);
        break;
    case BlockLook::Dune:
        Dune(k, size, color, d);
        break;
    case BlockLook::Terrace:
        Terrace(k, size, color, d);
        break;
    case BlockLook::Canyon:
        Canyon(k, size, color, d);
        break;
    case BlockLook::Crate:
        Crates(k, size, color);
        break;
    }
    return b.Build("block");
}

Color WorldModels::SoilFor(const Color& earth, const Color& crop) {
    return ModelKit::Mix(ModelKit::Shade(earth, 0.9f), crop, 0.12f);
}

// Expects lower-case words, unlike the block names in LookFor. Dune and canyon fields keep their
// own earth colour, a little lighter; other fields get a fixed one.
Color WorldModels::MeadowFor(std::string_view fieldName, const Color& earth) {
    if (Has(fieldName, "dune") || Has(fieldName, "canyon")) return ModelKit::Shade(earth, 1.12f);
    if (Has(fieldName, "frost")) return ModelKit::Hex("#E6EEF0");
    return ModelKit::Hex("#74B043");
}

std::shared_ptr<engine::Mesh> WorldModels::SoilPatches(const std::vector<Vector3>& centres,
                                                       const std::vector<Color>& colors, float side) {
    // In pieces of 20 m squares, row after row, each drawn only while in view (Mesh::pieces). The
    // patches only touch, so their order does not show.
    std::map<std::pair<int, int>, std::vector<std::size_t>> squares;
    // Floor rather than a plain cast, which would put -5 and 5 both in square 0 and make the
    // squares around zero twice as wide. A patch belongs to the square of its centre and may reach
    // over the border.
    for (std::size_t i = 0; i < centres.size(); ++i)
        squares[{static_cast<int>(std::floor(centres[i].z / 20.0f)),
                 static_cast<int>(std::floor(centres[i].x / 20.0f))}]
            .push_back(i);
    engine::MeshBuilder b;
    const float h = side * 0.5f;
    for (const auto& [square, patches] : squares) {
        b.NextPiece();
        for (std::size_t i : patches) {
            const Vector3& c = centres[i];
            // The colour list may be shorter than the centres; patches beyond its end get a
            // default earth colour.
            const Color soil = i < colors.size() ? colors[i] : ModelKit::Hex("#8A7344");
            // Every other patch a touch lighter: the rows of the field show.
            b.SetColor(i % 2 ? soil : ModelKit::Shade(soil, 1.06f));
            // Lifted slightly so the soil does not flicker against ground at the same height. The
            // last point given to Quad lies below the patch, which makes it face up.
            const float y = c.y + 0.02f;
            b.Quad({c.x - h, y, c.z - h}, {c.x + h, y, c.z - h}, {c.x + h, y, c.z + h}, {c.x - h, y, c.z + h},
                   {c.x, y - 1, c.z});
        }
    }
    return b.Build("soil");
}

// The origin is the trunk's foot, not the middle as in Block. Only the variant's parity counts:
// even gives two cones, odd a round crown.
std::shared_ptr<engine::Mesh> WorldModels::Tree(int variant) {
    engine::MeshBuilder b;
    ModelKit k(b);
    // Without the faces nobody sees: the trunk's ends (on the ground, inside the crown) and the
    // cones' undersides.
    const auto open = engine::MeshBuilder::Caps::None;
    b.SetColor(kTrunk).Cylinder({0, 0, 0}, 0.35f, 0.25f, 2.2f, 6, open);
    if (variant % 2 == 0) {
        // The lower cone starts at 1.4, below the trunk's top at 2.2. At 3.0, where the upper cone
        // begins with radius 1.6, the lower one has narrowed to 1.1, so the tiers stand out.
        b.SetColor(kLeaf).Cylinder({0, 1.4f, 0}, 2.2f, 0, 3.2f, 8, open);
        b.SetColor(kLeafLight).Cylinder({0, 3.0f, 0}, 1.6f, 0, 2.6f, 8, open);
    } else {
        k.Ball({0, 3.2f, 0}, 2.0f, kLeaf, 8, 5);
        k.Ball({0.7f, 3.9f, 0.4f}, 1.2f, kLeafLight, 7, 4);
    }
    return b.Build("tree");
}

std::shared_ptr<engine::Mesh> WorldModels::Bush(int variant) {
    engine::MeshBuilder b;
    ModelKit k(b);
    // Both balls reach below the ground, to -0.4 and -0.2, so the bush has no visible gap under
    // it.
    k.Ball({0, 0.5f, 0}, 0.9f, variant % 2 ? kLeaf : kHedgeLight, 7, 4);
    k.Ball({0.6f, 0.4f, 0.3f}, 0.6f, kLeafLight, 6, 3);
    // Only even variants carry the three small blossoms, at x of -0.4, 0 and 0.4.
    if (variant % 2 == 0)
        for (int i = 0; i < 3; ++i)
            k.Ball({-0.4f + 0.4f * static_cast<float>(i), 1.25f, -0.3f}, 0.12f, ModelKit::Hex("#FF6FA8"), 5,
                   3);
    return b.Build("bush");
}

// Stands on its origin. The lid begins at 0.77, slightly below the body's top at 0.8, so no seam
// opens between them.
std::shared_ptr<engine::Mesh> WorldModels::GiftBox(const Color& paper, const Color& ribbon) {
    engine::MeshBuilder b;
    ModelKit k(b);
    k.Box({0, 0.4f, 0}, {0.9f, 0.8f, 0.9f}, paper);
    k.Box({0, 0.86f, 0}, {1.0f, 0.18f, 1.0f}, ModelKit::Shade(paper, 1.1f));
    k.Box({0, 0.46f, 0}, {0.18f, 0.94f, 1.02f}, ribbon);
    k.Box({0, 0.46f, 0}, {1.02f, 0.94f, 0.18f}, ribbon);
    for (float s : {-1.0f, 1.0f}) {
        // The two loops of the bow mirror each other: s flips both the offset and the tilt.
        k.Push({s * 0.14f, 1.05f, 0}, engine::math::AngleAxis(s * 35.0f, {0, 0, 1}));
        k.Prism({0, 0, 0}, {0.3f, 0.16f, 0.12f}, Axis::Z, 6, ribbon);
        k.Pop();
    }
    k.Ball({0, 1.0f, 0}, 0.08f, ModelKit::Shade(ribbon, 0.85f), 6, 3);
    return b.Build("gift box");
}

} // namespace game
