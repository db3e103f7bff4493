/*
 * Builds the harvester skins from primitive shapes in code. A style name becomes a SkinPlan of
 * meshes, positions and reel settings; BuildSkin turns the plan into game objects under a root and
 * wires their components to its SkinObject. RegisterAll keeps one plan per style inside a template
 * recipe, while Build makes a plan on the spot for a single root. Meshes are either owner-coloured
 * or neutral, and the palette used in a mesh has to match the renderer list it ends up in.
 * Accessories are templates found by name while a skin is built, so they have to be registered
 * before that.
 */
#include "game/content/SkinModels.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ModelKit.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/ABScaler.h"
#include "game/framework/Rotator.h"
#include "game/harvester/EngineAnimation.h"
#include "game/harvester/HarvesterReel.h"
#include "game/records/GameLayers.h"
#include "game/skins/SkinAccessory.h"
#include "game/skins/SkinObject.h"

namespace game {
namespace {
using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
using Axis = ModelKit::Axis;

// [SECTION] Palette
// Owner-coloured meshes: white shows the owner's colour, greys darker shades of it.
const Color kPaint{1, 1, 1, 1};
// The paint greys belong in meshes whose renderer goes into a _renderers list: bodies, engines,
// reel headers and accessories. A neutral mesh is not owner-coloured, so there they would stay
// plain grey.
const Color kPaintSoft{0.88f, 0.88f, 0.88f, 1};
const Color kPaintDark{0.68f, 0.68f, 0.68f, 1};
const Color kPaintDeep{0.45f, 0.45f, 0.45f, 1};
// The near-black of the owner-coloured meshes; kDark does the same job in the neutral ones.
const Color kTrim{0.2f, 0.2f, 0.2f, 1};
// Neutral meshes keep these whatever the owner's colour.
const Color kTyre = ModelKit::Hex("#2A2B31");
const Color kTyreSide = ModelKit::Hex("#3A3C44");
const Color kHub = ModelKit::Hex("#C9CDD3");
const Color kDark = ModelKit::Hex("#3B3F48");
const Color kSteel = ModelKit::Hex("#9AA4AE");
const Color kChrome = ModelKit::Hex("#DDE2E7");
const Color kGlass = ModelKit::Hex("#30475F");
const Color kGlassHi = ModelKit::Hex("#8FC6EA");
const Color kLamp = ModelKit::Hex("#FFF4B8");
const Color kTail = ModelKit::Hex("#E8412F");
const Color kAmber = ModelKit::Hex("#FFB21A");
const Color kHazard = ModelKit::Hex("#FFD23A");
const Color kCream = ModelKit::Hex("#F3EBD6");
const Color kWood = ModelKit::Hex("#C99A5B");
const Color kCanvas = ModelKit::Hex("#D8BE86");
const Color kOlive = ModelKit::Hex("#6E8238");
const Color kNeon = ModelKit::Hex("#5CF4FF");
const Color kNeonGlass = ModelKit::Hex("#2C2A5A");
const Color kSnow = ModelKit::Hex("#F4F8FF");

// [SECTION] Plan of one style

enum class ReelKind { Bats, Tines, Blades, Auger };

// One turning part under the body. Its mesh is modelled around the axle's own centre, because a
// Rotator turns the whole object placed at `at`. The plans fill these fields by position, so
// reordering them means changing each of those lists.
struct AxlePlan {
    Vector3 at{0};
    Vector3 spin{720, 0, 0}; // degrees a second about the axle's own axes
    std::shared_ptr<engine::Mesh> mesh;
};

// One recipe for all reel sizes of a skin. Width and level are left out because BuildReel supplies
// them, so the shapes have to work for each width in kReelWidths. The plans fill this struct by
// position too.
struct ReelPlan {
    ReelKind kind = ReelKind::Bats;
    Color bat = kHazard;
    Color batEdge = kDark;
    // From the axle to the middle of a bat, or to the tip of a blade or auger paddle. Tines reach
    // about 0.23 further.
    float radius = 0.5f;
    // Turns a minute, unlike the axles' degrees a second: 30 here is 180 degrees a second.
    float rpm = 30;
    Vector3 at{0, 0, 1.75f};          // the reel's root on the skin
    Vector3 spinner{0, 1.05f, 0.45f}; // the spinning part's axle, on the root
};

// All that the instances of one style have in common. Positions are in the skin's own space, with
// the ground at y = 0 and the front towards +z, so the reel sits near z = 1.75 and the trail
// anchor at a negative z.
struct SkinPlan {
    std::shared_ptr<engine::Mesh> body;    // owner-coloured
    std::shared_ptr<engine::Mesh> details; // neutral
    std::shared_ptr<engine::Mesh> engine;  // owner-coloured, bobs
    Vector3 engineAt{0};
    float enginePower = 0.05f;
    float enginePeriod = 0.22f;
    std::vector<AxlePlan> axles;
    // Where the first truck's centre rides: half a truck (1.3 m) and a hand's gap behind the rear
    // of the model, so the first truck trails the harvester as the others trail each other.
    Vector3 trailAnchor{0, 0.5f, -3.3f};
    // The spot the accessory stands on; accessory meshes are modelled upwards from their origin.
    // The attachment object is created even for a style without an accessory, and then stays at
    // the skin's origin.
    Vector3 accessoryAt{0};
    std::string accessory; // template name; empty: none
    ReelPlan reel;
};

// Runs `build` to the end before returning, so the lambdas passed in may capture locals by
// reference. The kit draws into the builder, which therefore has to be declared first and outlive
// it.
std::shared_ptr<engine::Mesh> Make(const std::string& name, const std::function<void(ModelKit&)>& build) {
    MeshBuilder b;
    ModelKit k(b);
    build(k);
    return b.Build(name);
}

// Both wheels of one axle, around the axle's centre.
std::shared_ptr<engine::Mesh> Axle(const std::string& name, float halfTrack, float radius, float width,
                                   Color hub) {
    // Both wheels are one mesh on a shared x axis, so a single Rotator on the axle object turns
    // them together.
    return Make(name, [&](ModelKit& k) {
        k.Wheel({halfTrack, 0, 0}, radius, width, kTyre, hub, 1);
        k.Wheel({-halfTrack, 0, 0}, radius, width, kTyre, hub, -1);
        // Tread blocks, so the spin reads.
        for (int i = 0; i < 8; ++i) {
            // Eight blocks 45 degrees apart close the circle.
            const float a = static_cast<float>(i) * 45.0f;
            for (float side : {1.0f, -1.0f}) {
                // Push moves the origin to the wheel's centre and turns it, so the same box at
                // height `radius` lands at a new angle each time. The block is 0.07 thick and
                // centred on the rim, so 0.035 of it stands out. Without the matching Pop the next
                // block would be placed relative to this one.
                k.Push({side * halfTrack, 0, 0}, engine::math::AngleAxis(a, {1, 0, 0}));
                k.Box({0, radius, 0}, {width * 1.02f, 0.07f, 0.16f}, kTyreSide);
                k.Pop();
            }
        }
    });
}

// [SECTION] Classic: the boxy combine everybody knows

SkinPlan Classic() {
    // Body and details are both drawn in the skin's own space, so coordinates in their two lambdas
    // can be compared directly. The engine and axle meshes are drawn around their own centres and
    // moved into place by engineAt and `at`.
    SkinPlan p;
    p.body = Make("classic body", [](ModelKit& k) {
        k.Prism({0, 1.3f, -0.25f}, {2.0f, 1.4f, 2.8f}, Axis::Z, 8, kPaint);
        // The body's side wall is at x = 1.0 and this strip spans 0.99 to 1.03, so it is sunk in
        // slightly and shows as a raised band without a gap.
        k.Box({1.01f, 1.3f, -0.25f}, {0.04f, 0.16f, 2.5f}, kPaintDeep);
        k.Box({-1.01f, 1.3f, -0.25f}, {0.04f, 0.16f, 2.5f}, kPaintDeep);
        k.Tapered({0, 2.28f, -0.5f}, {1.75f, 0.55f, 1.3f}, {1.95f, 1.5f}, 0, kPaintSoft);
        k.Box({0, 2.57f, -0.5f}, {1.99f, 0.06f, 1.54f}, kPaintDark);
        k.Tapered({0, 0.95f, 1.35f}, {1.3f, 0.9f, 0.5f}, {1.15f, 0.45f}, -0.05f, kPaintDark);
        // Cab: roof and pillars around the glass.
        k.Box({0, 2.82f, 0.75f}, {1.5f, 0.14f, 1.3f}, kPaint);
        // The pillars span 0.575 to 0.665 in x and the glass in the details mesh ends at 0.585, so
        // they hide its corners. Moving one means moving the other.
        for (float x : {-0.62f, 0.62f})
            for (float z : {0.27f, 1.23f}) k.Box({x, 2.4f, z}, {0.09f, 0.78f, 0.09f}, kPaint);
        // Folded unloading auger along the left side.
        k.Bar({-1.13f, 2.25f, -0.45f}, 0.11f, 2.7f, Axis::Z, 8, kPaintDark);
        k.Bar({-1.13f, 2.1f, -1.75f}, 0.09f, 0.4f, Axis::Y, 8, kPaintDark);
        // Fenders over the drive wheels.
        for (float x : {-1.13f, 1.13f})
            k.Tapered({x, 1.6f, 0.55f}, {0.56f, 0.1f, 1.7f}, {0.56f, 1.3f}, 0, kPaint);
    });
    p.details = Make("classic details", [](ModelKit& k) {
        k.Box({0, 0.55f, -0.1f}, {1.55f, 0.45f, 3.0f}, kDark);
        k.Box({0, 2.4f, 0.75f}, {1.17f, 0.8f, 0.98f}, kGlass);
        // The highlight plates poke just out of the glass: its front is at z = 1.24 and this plate
        // ends at 1.255. Flush faces would flicker against each other.
        k.Box({0, 2.42f, 1.245f}, {1.0f, 0.58f, 0.02f}, kGlassHi);
        k.Box({0.59f, 2.42f, 0.8f}, {0.02f, 0.55f, 0.8f}, kGlassHi);
        k.Box({-0.59f, 2.42f, 0.8f}, {0.02f, 0.55f, 0.8f}, kGlassHi);
        for (float x : {-0.45f, 0.45f}) k.Box({x, 2.72f, 1.42f}, {0.26f, 0.12f, 0.05f}, kLamp);
        k.Box({0, 2.95f, 0.75f}, {0.2f, 0.14f, 0.2f}, kAmber);
        k.Box({0, 1.35f, -1.66f}, {1.4f, 0.65f, 0.05f}, kDark);
        // Louvres at y = 1.12, 1.27, 1.42 and 1.57, inside the dark plate that runs from 1.025 to
        // 1.675.
        for (int i = 0; i < 4; ++i)
            k.Box({0, 1.12f + 0.15f * static_cast<float>(i), -1.69f}, {1.3f, 0.04f, 0.03f}, kSteel);
        for (float x : {-0.82f, 0.82f}) k.Box({x, 0.95f, -1.66f}, {0.16f, 0.12f, 0.05f}, kTail);
        // Ladder to the cab.
        k.Box({0.72f, 1.35f, 1.3f}, {0.04f, 1.1f, 0.04f}, kSteel);
        // Rungs from y = 0.95 to 1.7, within the upright's 0.8 to 1.9.
        for (int i = 0; i < 4; ++i)
            k.Box({0.62f, 0.95f + 0.25f * static_cast<float>(i), 1.3f}, {0.22f, 0.03f, 0.05f}, kSteel);
    });
    p.engine = Make("classic engine", [](ModelKit& k) {
        k.Prism({0, 0, 0}, {1.45f, 0.38f, 0.6f}, Axis::Z, 8, kPaintDark);
        for (int i = 0; i < 3; ++i)
            k.Box({-0.35f + 0.35f * static_cast<float>(i), 0.2f, 0}, {0.06f, 0.04f, 0.5f}, kTrim);
        k.Bar({0.5f, 0.45f, -0.05f}, 0.07f, 0.6f, Axis::Y, 8, kTrim);
        k.Frustum({0.5f, 0.75f, -0.05f}, 0.07f, 0.1f, 0.08f, 8, kTrim);
    });
    p.engineAt = {0, 2.2f, -1.3f};
    // An axle's height equals its wheel radius, here 0.8, so the tyres rest on y = 0. Change the
    // two together. The half track of 1.13 also matches the x of the fenders in the body mesh.
    p.axles.push_back(
        {{0, 0.8f, 0.55f}, {720, 0, 0}, Axle("classic front axle", 1.13f, 0.8f, 0.5f, kHazard)});
    // The smaller wheels turn faster so that both axles roll at the same ground speed: 0.8 * 720 =
    // 576 in front and 0.46 * 1250 = 575 here.
    p.axles.push_back(
        {{0, 0.46f, -1.2f}, {1250, 0, 0}, Axle("classic rear axle", 0.98f, 0.46f, 0.34f, kHazard)});
    p.reel = {ReelKind::Bats, kHazard, kDark, 0.5f, 30, {0, 0, 1.75f}, {0, 1.05f, 0.45f}};
    return p;
}

// [SECTION] Farm: the rounded vintage combine in two tones

SkinPlan Farm() {
    SkinPlan p;
    p.body = Make("farm body", [](ModelKit& k) {
        k.Prism({0, 1.15f, -0.3f}, {1.9f, 1.3f, 2.9f}, Axis::Z, 8, kPaint);
        k.Prism({0, 2.05f, -0.55f}, {1.85f, 1.0f, 1.55f}, Axis::X, 8, kPaintSoft);
        k.Box({0, 2.58f, -0.55f}, {0.6f, 0.06f, 0.5f}, kPaintDark);
        k.Tapered({0, 1.0f, 1.25f}, {1.2f, 0.8f, 0.7f}, {1.0f, 0.55f}, -0.05f, kPaintDark);
        // Canopy on poles over the open driver's seat.
        k.Prism({0, 2.78f, 0.75f}, {1.55f, 0.12f, 1.35f}, Axis::Y, 8, kPaint);
        for (float x : {-0.6f, 0.6f})
            for (float z : {0.2f, 1.3f}) k.Bar({x, 2.25f, z}, 0.04f, 1.05f, Axis::Y, 6, kTrim);
        // The fenders sit at the front axle's half track and z, 1.08 and 0.45, so they have to
        // follow if that axle moves.
        for (float x : {-1.08f, 1.08f}) {
            k.Tapered({x, 1.45f, 0.45f}, {0.5f, 0.12f, 1.75f}, {0.5f, 1.1f}, 0, kPaint);
            k.Box({x, 1.25f, 1.25f}, {0.5f, 0.35f, 0.08f}, kPaint);
        }
        k.Bar({-1.05f, 2.0f, -0.5f}, 0.1f, 2.4f, Axis::Z, 8, kPaintDark);
    });
    p.details = Make("farm details", [](ModelKit& k) {
        k.Box({0, 0.55f, -0.2f}, {1.5f, 0.4f, 3.0f}, kDark);
        // The cream band of the two-tone paint.
        for (float x : {-0.965f, 0.965f}) k.Box({x, 1.1f, -0.3f}, {0.03f, 0.26f, 2.6f}, kCream);
        k.Box({0, 1.1f, 1.15f}, {1.5f, 0.26f, 0.03f}, kCream);
        k.Box({0, 1.95f, 0.75f}, {0.7f, 0.12f, 0.6f}, kDark);
        k.Box({0, 2.2f, 0.5f}, {0.7f, 0.45f, 0.1f}, kDark);
        k.Bar({0, 2.25f, 1.05f}, 0.03f, 0.4f, Axis::Y, 6, kDark);
        k.Bar({0, 2.47f, 1.05f}, 0.18f, 0.04f, Axis::Y, 10, kDark);
        for (float x : {-0.5f, 0.5f}) {
            // The chrome housing ends at z = 1.66, where the lamp disc begins. The disc is 0.03
            // smaller in radius, which leaves a bright ring around it.
            k.Bar({x, 1.55f, 1.6f}, 0.13f, 0.12f, Axis::Z, 10, kChrome);
            k.Bar({x, 1.55f, 1.67f}, 0.1f, 0.02f, Axis::Z, 10, kLamp);
        }
        k.Box({0, 0.95f, 1.61f}, {0.8f, 0.45f, 0.04f}, kChrome);
        for (float x : {-0.8f, 0.8f}) k.Box({x, 0.9f, -1.76f}, {0.14f, 0.14f, 0.05f}, kTail);
    });
    p.engine = Make("farm engine", [](ModelKit& k) {
        k.Prism({0, 0, 0}, {1.1f, 0.5f, 0.7f}, Axis::Z, 8, kPaintDark);
        k.Bar({0.35f, 0.55f, 0}, 0.08f, 0.75f, Axis::Y, 8, kTrim);
        k.Bar({0.35f, 0.95f, 0}, 0.12f, 0.06f, Axis::Y, 8, kTrim);
    });
    p.engineAt = {0, 2.05f, -1.45f};
    // Rates follow the radii again: 0.82 * 700 = 574 in front and 0.42 * 1350 = 567 behind.
    p.axles.push_back({{0, 0.82f, 0.45f}, {700, 0, 0}, Axle("farm front axle", 1.08f, 0.82f, 0.45f, kCream)});
    p.axles.push_back({{0, 0.42f, -1.3f}, {1350, 0, 0}, Axle("farm rear axle", 0.92f, 0.42f, 0.3f, kCream)});
    // The top of the canopy, 2.78 plus half of its 0.12 thickness, so the beacon's base rests on
    // it.
    p.accessoryAt = {0, 2.84f, 0.75f};
    p.accessory = "skins/accessory/beacon";
    p.reel = {ReelKind::Tines, kWood, kDark, 0.52f, 26, {0, 0, 1.72f}, {0, 1.08f, 0.42f}};
    return p;
}

// [SECTION] Neon: a hovering wedge with glowing strips

SkinPlan Neon() {
    // This style has no wheels; its hover pads travel in the same axle list and are spun by the
    // same Rotator setup.
    SkinPlan p;
    p.body = Make("neon body", [](ModelKit& k) {
        k.Tapered({0, 1.0f, -0.15f}, {2.1f, 0.8f, 3.3f}, {1.55f, 2.3f}, -0.3f, kPaint);
        k.Tapered({0, 1.55f, 0.2f}, {1.35f, 0.3f, 1.8f}, {1.05f, 1.2f}, -0.1f, kPaintSoft);
        k.Tapered({0, 0.78f, 1.6f}, {1.9f, 0.45f, 0.4f}, {1.5f, 0.2f}, -0.1f, kPaintDark);
        for (float x : {-0.98f, 0.98f})
            k.Tapered({x, 1.5f, -1.3f}, {0.1f, 0.8f, 0.9f}, {0.06f, 0.35f}, -0.25f, kPaint);
        k.Box({0, 1.88f, -1.55f}, {2.3f, 0.07f, 0.4f}, kPaint);
        for (float x : {-0.6f, 0.6f}) k.Box({x, 1.7f, -1.5f}, {0.08f, 0.3f, 0.2f}, kPaintDeep);
    });
    p.details = Make("neon details", [](ModelKit& k) {
        k.Box({0, 0.55f, -0.15f}, {1.85f, 0.22f, 3.1f}, kDark);
        for (float x : {-1.06f, 1.06f}) k.Box({x, 0.7f, -0.15f}, {0.04f, 0.08f, 3.0f}, kNeon);
        k.Box({0, 0.88f, 1.81f}, {1.5f, 0.06f, 0.04f}, kNeon);
        k.Box({0, 1.92f, -1.76f}, {2.0f, 0.04f, 0.04f}, kNeon);
        k.Tapered({0, 1.95f, 0.3f}, {1.0f, 0.5f, 1.1f}, {0.7f, 0.55f}, -0.15f, kNeonGlass);
        k.Box({0, 2.05f, 0.7f}, {0.6f, 0.25f, 0.02f}, kGlassHi);
        for (float x : {-0.45f, 0.45f}) k.Box({x, 0.95f, 1.78f}, {0.3f, 0.08f, 0.05f}, kLamp);
    });
    p.engine = Make("neon engine", [](ModelKit& k) {
        for (float x : {-0.45f, 0.45f}) {
            k.Bar({x, 0, 0}, 0.28f, 0.5f, Axis::Z, 10, kPaintDark);
            k.Bar({x, 0, -0.26f}, 0.2f, 0.03f, Axis::Z, 10, kPaint);
        }
    });
    p.engineAt = {0, 1.3f, -1.7f};
    p.enginePower = 0.04f;
    // Hover pads turn flat, about their own up.
    auto pads = [](const std::string& name, float z) {
        return Make(name, [z](ModelKit& k) {
            (void)z;
            for (float x : {-0.85f, 0.85f}) {
                k.Bar({x, 0, 0}, 0.4f, 0.12f, Axis::Y, 10, kDark);
                k.Bar({x, -0.08f, 0}, 0.3f, 0.04f, Axis::Y, 10, kNeon);
                for (int i = 0; i < 3; ++i) {
                    // Three blades 120 degrees apart. Each box is shifted outwards by half its
                    // length, so it runs from the pad's centre to 0.36, just inside the pad's 0.4
                    // radius.
                    k.Push({x, 0.02f, 0}, engine::math::AngleAxis(120.0f * static_cast<float>(i), {0, 1, 0}));
                    k.Box({0, 0, 0.18f}, {0.08f, 0.05f, 0.36f}, kChrome);
                    k.Pop();
                }
            }
        });
    };
    p.axles.push_back({{0, 0.4f, 1.05f}, {0, 360, 0}, pads("neon front pads", 1.05f)});
    p.axles.push_back({{0, 0.4f, -1.15f}, {0, -360, 0}, pads("neon rear pads", -1.15f)});
    // Just above the rear wing, whose upper face is at y = 1.915, so the fin stands on the wing.
    p.accessoryAt = {0, 1.92f, -1.55f};
    p.accessory = "skins/accessory/fin";
    p.reel = {ReelKind::Blades, kNeon, kChrome, 0.48f, 45, {0, 0, 1.72f}, {0, 0.9f, 0.45f}};
    return p;
}

// [SECTION] Desert: big balloon tyres, a roll cage and a canvas-covered tank

SkinPlan Desert() {
    SkinPlan p;
    p.body = Make("desert body", [](ModelKit& k) {
        k.Prism({0, 1.15f, -0.35f}, {1.95f, 0.95f, 2.9f}, Axis::Z, 8, kPaint);
        k.Tapered({0, 1.3f, 0.95f}, {1.55f, 0.45f, 1.0f}, {1.25f, 0.75f}, 0.1f, kPaintSoft);
        for (float x : {-1.0f, 1.0f}) k.Box({x, 0.85f, -0.3f}, {0.1f, 0.3f, 1.2f}, kPaintDark);
        // The roll cage over the seat.
        for (float x : {-0.65f, 0.65f}) {
            k.Bar({x, 2.1f, 0.1f}, 0.055f, 1.5f, Axis::Y, 6, kPaintDeep);
            k.Bar({x, 2.05f, 1.0f}, 0.055f, 1.4f, Axis::Y, 6, kPaintDeep);
            k.Bar({x, 2.82f, 0.55f}, 0.055f, 0.95f, Axis::Z, 6, kPaintDeep);
        }
        for (float z : {0.1f, 1.0f}) k.Bar({0, 2.82f, z}, 0.055f, 1.35f, Axis::X, 6, kPaintDeep);
        for (float x : {-1.05f, 1.05f})
            k.Tapered({x, 1.5f, 0.7f}, {0.66f, 0.1f, 1.5f}, {0.66f, 1.1f}, 0, kPaint);
        for (float x : {-1.05f, 1.05f})
            k.Tapered({x, 1.5f, -1.15f}, {0.66f, 0.1f, 1.5f}, {0.66f, 1.1f}, 0, kPaint);
    });
    p.details = Make("desert details", [](ModelKit& k) {
        k.Box({0, 0.6f, -0.3f}, {1.5f, 0.4f, 3.0f}, kDark);
        k.Tapered({0, 1.95f, -0.75f}, {1.7f, 0.7f, 1.4f}, {1.4f, 1.1f}, 0, kCanvas);
        // Bands at z = -1.2, -0.75 and -0.3, spaced evenly about the middle of the canvas at
        // -0.75.
        for (int i = 0; i < 3; ++i)
            k.Box({0, 2.05f, -1.2f + 0.45f * static_cast<float>(i)}, {1.62f, 0.05f, 0.06f}, kOlive);
        // The sheet rests on the roll cage: the top bars end at 2.82 + 0.055 = 2.875, exactly
        // where this 0.05 thick box begins.
        k.Box({0, 2.9f, 0.55f}, {1.45f, 0.05f, 1.05f}, kCanvas);
        k.Box({0, 1.8f, 0.55f}, {0.6f, 0.15f, 0.55f}, kDark);
        for (int i = 0; i < 4; ++i)
            k.Bar({-0.45f + 0.3f * static_cast<float>(i), 2.88f, 1.06f}, 0.08f, 0.08f, Axis::Z, 8, kLamp);
        k.Bar({0, 1.45f, -1.95f}, 0.45f, 0.28f, Axis::Z, 10, kTyre);
        k.Bar({0, 1.45f, -2.1f}, 0.22f, 0.04f, Axis::Z, 8, kCanvas);
        for (float y : {0.95f, 1.45f}) k.Box({0.85f, y, -1.2f}, {0.18f, 0.4f, 0.3f}, kOlive);
        for (float x : {-0.75f, 0.75f}) k.Box({x, 1.0f, -1.81f}, {0.14f, 0.12f, 0.05f}, kTail);
    });
    p.engine = Make("desert engine", [](ModelKit& k) {
        k.Box({0, 0, 0}, {1.2f, 0.45f, 0.55f}, kPaintDark);
        k.Bar({-0.45f, 0.55f, 0.1f}, 0.08f, 0.7f, Axis::Y, 8, kTrim);
        k.Box({-0.45f, 0.92f, 0.16f}, {0.2f, 0.1f, 0.22f}, kTrim);
        k.Bar({0.4f, 0.4f, -0.1f}, 0.07f, 0.5f, Axis::Y, 8, kTrim);
    });
    p.engineAt = {0, 1.85f, -1.55f};
    // Front and rear radii are equal here, so both axles share one rate.
    p.axles.push_back({{0, 0.7f, 0.7f}, {800, 0, 0}, Axle("desert front axle", 1.05f, 0.7f, 0.62f, kCanvas)});
    p.axles.push_back(
        {{0, 0.7f, -1.15f}, {800, 0, 0}, Axle("desert rear axle", 1.05f, 0.7f, 0.62f, kCanvas)});
    // Barely clear of the canvas roof, which ends at y = 2.925.
    p.accessoryAt = {0, 2.93f, 0.35f};
    p.accessory = "skins/accessory/rack";
    // Further back than the default because the spare wheel reaches about z = -2.12. With half a
    // truck of 1.3 the first truck's front comes to -2.25, which leaves a gap of about 0.13.
    p.trailAnchor = {0, 0.5f, -3.55f};
    p.reel = {ReelKind::Bats, ModelKit::Hex("#FF8A2A"), kDark, 0.5f, 32, {0, 0, 1.78f}, {0, 1.05f, 0.45f}};
    return p;
}

// [SECTION] Winter: tracks, a warm cab with a snow cap, and an auger in front

SkinPlan Winter() {
    SkinPlan p;
    p.body = Make("winter body", [](ModelKit& k) {
        k.Prism({0, 1.35f, -0.3f}, {1.8f, 1.1f, 2.7f}, Axis::Z, 8, kPaint);
        k.Tapered({0, 2.25f, 0.55f}, {1.5f, 0.75f, 1.3f}, {1.35f, 1.1f}, -0.05f, kPaint);
        k.Box({0, 2.15f, -0.85f}, {1.6f, 0.55f, 1.1f}, kPaintSoft);
        for (float x : {-1.0f, 1.0f}) k.Box({x, 1.02f, -0.25f}, {0.6f, 0.1f, 3.1f}, kPaintDark);
        k.Box({0, 1.0f, 1.12f}, {1.2f, 0.6f, 0.4f}, kPaintDark);
    });
    p.details = Make("winter details", [](ModelKit& k) {
        for (float x : {-1.0f, 1.0f}) {
            k.Prism({x, 0.5f, -0.25f}, {0.5f, 0.95f, 3.15f}, Axis::X, 8, kTyre);
            // Nine cleats from z = -1.45 to 0.95, centred on the track's middle at -0.25. They are
            // centred at half their 0.06 height, so they touch the ground at y = 0. They belong to
            // the details and stay still; only the bogies turn.
            for (int i = 0; i < 9; ++i)
                k.Box({x, 0.03f, -1.45f + 0.3f * static_cast<float>(i)}, {0.52f, 0.06f, 0.1f}, kTyreSide);
        }
        k.Box({0, 2.3f, 1.215f}, {1.15f, 0.5f, 0.02f}, kGlassHi);
        for (float x : {-0.76f, 0.76f}) k.Box({x, 2.3f, 0.55f}, {0.02f, 0.45f, 0.95f}, kGlass);
        k.Box({0, 2.65f, 0.5f}, {1.38f, 0.08f, 1.14f}, kSnow);
        k.Box({0, 2.45f, -0.85f}, {1.62f, 0.06f, 1.12f}, kSnow);
        k.Box({0, 2.72f, 0.5f}, {0.22f, 0.12f, 0.22f}, kAmber);
        for (float x : {-0.5f, 0.5f}) k.Box({x, 2.58f, 1.19f}, {0.24f, 0.1f, 0.05f}, kLamp);
        for (float x : {-0.7f, 0.7f}) k.Box({x, 1.2f, -1.66f}, {0.14f, 0.12f, 0.05f}, kTail);
    });
    p.engine = Make("winter engine", [](ModelKit& k) {
        k.Prism({0, 0, 0}, {1.3f, 0.35f, 0.5f}, Axis::Z, 8, kPaintDark);
        k.Bar({0.45f, 0.4f, 0}, 0.08f, 0.55f, Axis::Y, 8, kTrim);
    });
    p.engineAt = {0, 2.6f, -1.15f};
    // Road wheels in the tracks.
    auto bogie = [](const std::string& name) {
        return Make(name, [](ModelKit& k) {
            for (float x : {-1.27f, 1.27f}) {
                // The track's outer side is at x = 1.25 and this disc spans 1.245 to 1.295, so the
                // road wheels show on its outside. Their centre is at y = 0.5 with a radius of
                // 0.36, so the track carries the machine and not the wheels.
                k.Bar({x, 0, 0}, 0.36f, 0.05f, Axis::X, 10, kSteel);
                // The sign moves the hub away from the skin's middle on either side; a fixed
                // offset would bury one of the two.
                k.Bar({x + (x > 0 ? 0.03f : -0.03f), 0, 0}, 0.14f, 0.04f, Axis::X, 6, kDark);
                // Each bar runs right through the wheel's centre, so three of them 60 degrees
                // apart look like six spokes.
                for (int i = 0; i < 3; ++i) {
                    k.Push({x, 0, 0}, engine::math::AngleAxis(60.0f * static_cast<float>(i), {1, 0, 0}));
                    k.Box({x > 0 ? 0.02f : -0.02f, 0, 0}, {0.04f, 0.6f, 0.07f}, kDark);
                    k.Pop();
                }
            }
        });
    };
    p.axles.push_back({{0, 0.5f, 0.75f}, {900, 0, 0}, bogie("winter front bogie")});
    p.axles.push_back({{0, 0.5f, -1.25f}, {900, 0, 0}, bogie("winter rear bogie")});
    // The upper face of the snow on the rear deck, near its left rear corner.
    p.accessoryAt = {-0.55f, 2.48f, -1.25f};
    p.accessory = "skins/accessory/flag";
    // The tracks end at about z = -1.825, further back than the classic wheels, so the first truck
    // starts further back as well.
    p.trailAnchor = {0, 0.5f, -3.4f};
    p.reel = {ReelKind::Auger, kSteel, kHazard, 0.45f, 60, {0, 0, 1.72f}, {0, 0.75f, 0.4f}};
    return p;
}

// Compares by name and falls back to the classic plan for an unknown or empty style, so a misspelt
// name shows up as a classic skin and not as an error. Each call builds the meshes anew. A new
// style needs a line here and an entry in Styles().
SkinPlan PlanFor(std::string_view style) {
    if (style == SkinModels::kFarm) return Farm();
    if (style == SkinModels::kNeon) return Neon();
    if (style == SkinModels::kDesert) return Desert();
    if (style == SkinModels::kWinter) return Winter();
    return Classic();
}

// [SECTION] Reels

std::shared_ptr<engine::Mesh> Header(const ReelPlan& r, float w) {
    // The standing part of a reel, drawn in the space of the reel's Root. It reads r.spinner so
    // that the housing or arms stay around the axle when a plan moves it; x scales with the width
    // `w`.
    return Make("reel header", [&](ModelKit& k) {
        const float h = w * 0.5f;
        const Vector3 c = r.spinner;
        if (r.kind == ReelKind::Auger) {
            // A snow-blower housing: back, hood and cheeks around the auger.
            k.Box({0, c.y, c.z - r.radius - 0.12f}, {w, r.radius * 2.3f, 0.1f}, kPaint);
            k.Tapered({0, c.y + r.radius + 0.08f, c.z}, {w, 0.1f, r.radius * 2.4f}, {w, r.radius * 1.6f},
                      -0.2f, kPaint);
            for (float s : {-1.0f, 1.0f})
                k.Box({s * h, c.y, c.z}, {0.08f, r.radius * 2.3f, r.radius * 2.4f}, kPaintDark);
            k.Box({0, 0.12f, c.z + 0.1f}, {w, 0.08f, r.radius * 2.6f}, kPaintDeep);
            k.Tapered({0, 0.75f, -0.2f}, {1.0f, 0.6f, 0.5f}, {0.9f, 0.35f}, -0.05f, kPaintDark);
            k.Bar({0.5f, c.y + r.radius + 0.4f, c.z - 0.35f}, 0.12f, 0.7f, Axis::Y, 8, kPaintDark);
            return;
        }
        k.Box({0, 0.3f, 0.4f}, {w, 0.1f, 1.15f}, kPaintDark);
        k.Box({0, 0.62f, -0.12f}, {w, 0.75f, 0.1f}, kPaint);
        // The two ends are mirrored through `s`. The arm's centre and length are chosen so that it
        // starts at z = -0.125, in the back wall, and ends 0.025 past the axle for any c.z: with
        // 0.45 it runs from -0.125 to 0.475.
        for (float s : {-1.0f, 1.0f}) {
            k.Box({s * h, 0.58f, 0.35f}, {0.08f, 0.66f, 1.1f}, kPaint);
            k.Tapered({s * (h - 0.04f), 0.3f, 1.12f}, {0.14f, 0.22f, 0.42f}, {0.03f, 0.05f}, 0.16f,
                      kPaintSoft);
            // Arms from the back wall to the reel's axle.
            k.Box({s * (h - 0.1f), c.y, (c.z - 0.1f) * 0.5f}, {0.07f, 0.07f, c.z + 0.15f}, kPaintDeep);
        }
        k.Box({0, 0.27f, 0.98f}, {w - 0.1f, 0.05f, 0.1f}, kTrim);
        // One tooth for each full 0.25 of width. The first and last stay 0.12 inside the ends and
        // the rest are spread evenly: a width of 2 gives 8 teeth from x = -0.88 to 0.88. The max()
        // keeps a single tooth from dividing by zero.
        const int teeth = static_cast<int>(w / 0.25f);
        for (int i = 0; i < teeth; ++i) {
            const float x =
                -h + 0.12f + (w - 0.24f) * static_cast<float>(i) / static_cast<float>(std::max(1, teeth - 1));
            k.Box({x, 0.27f, 1.07f}, {0.05f, 0.03f, 0.12f}, kTrim);
        }
        // The throat into the body.
        k.Tapered({0, 0.72f, -0.4f}, {1.05f, 0.6f, 0.5f}, {0.95f, 0.4f}, -0.05f, kPaintDark);
    });
}

// The turning part, drawn around the axle at the origin with x along it, which is the axis
// BuildReel gives the reel. `level` changes the look of bat, tine and blade reels; an auger
// returns earlier and grows only with the width.
std::shared_ptr<engine::Mesh> Spinner(const ReelPlan& r, float w, int level) {
    return Make("reel spinner", [&](ModelKit& k) {
        // Bats end 0.1 short of the header's half width, which leaves 0.06 to the inner faces of
        // the cheeks. The shaft is 0.1 longer than the bats, so its ends reach into the arms.
        const float len = w - 0.2f;
        k.Bar({0, 0, 0}, 0.06f, w - 0.1f, Axis::X, 8, kSteel);
        if (r.kind == ReelKind::Auger) {
            // Flights around a drum: angled paddles stepping round the axle.
            k.Bar({0, 0, 0}, r.radius * 0.35f, len, Axis::X, 8, r.batEdge);
            // Whole steps of at least 0.22, each paddle in the middle of its step: a length of 1.8
            // gives 8 paddles 0.225 apart, the first at x = -0.7875. A length under 0.22 gives
            // none, and the loop never divides by zero.
            const int steps = static_cast<int>(len / 0.22f);
            for (int i = 0; i < steps; ++i) {
                const float x =
                    -len * 0.5f + len * (static_cast<float>(i) + 0.5f) / static_cast<float>(steps);
                // Each paddle is 40 degrees on from its neighbour, so nine make a full turn. The
                // sign changes at the middle, which winds the two halves in opposite directions.
                const float a = (x < 0 ? 1.0f : -1.0f) * static_cast<float>(i) * 40.0f;
                // The tilt of 25 degrees is applied first and the turn round the axle second, so
                // each paddle leans the same way in its own frame. Swapping the factors would give
                // a different lean at each angle.
                k.Push({x, 0, 0},
                       engine::math::AngleAxis(a, {1, 0, 0}) * engine::math::AngleAxis(25, {0, 0, 1}));
                // The paddle spans 0.3 to 1.0 of the radius. The drum's radius is 0.35 of it, so
                // the paddle's foot is buried in the drum.
                k.Box({0, r.radius * 0.65f, 0}, {0.05f, r.radius * 0.7f, 0.3f}, r.bat);
                k.Pop();
            }
            return;
        }
        // Bats and tines grow from 4 at level 1 to 5 and then 6, where they stop; blades stay at
        // 3.
        const int bats = r.kind == ReelKind::Blades ? 3 : std::min(6, 3 + level);
        const int spiders = level >= 3 ? 3 : 2;
        for (int s = 0; s < spiders; ++s) {
            // Two spiders stand 0.05 inside the ends of the bats, and a third goes in the middle.
            // With a length of 1.8 that is x = -0.85 and 0.85, plus 0 from level 3 on.
            const float x = spiders == 2 ? (s == 0 ? -1.0f : 1.0f) * (len * 0.5f - 0.05f)
                                         : -len * 0.5f + 0.05f + (len - 0.1f) * 0.5f * static_cast<float>(s);
            k.Bar({x, 0, 0}, 0.09f, 0.06f, Axis::X, 6, r.batEdge);
            for (int i = 0; i < bats; ++i) {
                k.Push({x, 0, 0}, engine::math::AngleAxis(
                                      360.0f * static_cast<float>(i) / static_cast<float>(bats), {1, 0, 0}));
                k.Box({0, r.radius * 0.5f, 0}, {0.05f, r.radius, 0.05f}, r.batEdge);
                k.Pop();
            }
        }
        // The same angles as the spiders' spokes above, so each bat lies on its spoke ends. Both
        // loops have to keep using the same count and formula.
        for (int i = 0; i < bats; ++i) {
            k.Push({0, 0, 0}, engine::math::AngleAxis(
                                  360.0f * static_cast<float>(i) / static_cast<float>(bats), {1, 0, 0}));
            if (r.kind == ReelKind::Blades) {
                // The blade covers 0.4 to 1.0 of the radius, so there is open space between it and
                // the shaft.
                k.Box({0, r.radius * 0.7f, 0}, {len, r.radius * 0.6f, 0.05f}, r.bat);
            } else {
                k.Box({0, r.radius, 0}, {len, 0.07f, 0.17f}, r.bat);
                if (r.kind == ReelKind::Tines) {
                    // One tine for each full 0.3 of length, centred in its share of the bat: a
                    // length of 2 gives 6 tines about 0.33 apart.
                    const int tines = static_cast<int>(len / 0.3f);
                    for (int t = 0; t < tines; ++t) {
                        const float x =
                            -len * 0.5f + len * (static_cast<float>(t) + 0.5f) / static_cast<float>(tines);
                        k.Box({x, r.radius + 0.12f, 0.05f}, {0.03f, 0.22f, 0.03f}, r.batEdge);
                    }
                }
            }
            k.Pop();
        }
    });
}

// Builds the reel for one level: a holder with the logic, a Root under it that is scaled, and the
// header, spinner and cutter on or below that Root. `level` counts from 1 and may not exceed the
// size of kReelWidths, since it is used as an index without a check. The header and spinner meshes
// are made anew for each skin.
void BuildReel(engine::GameObject& skin, SkinObject& object, const ReelPlan& r, int level, int layer) {
    engine::Scene& scene = skin.scene();
    const float w = SkinModels::kReelWidths[static_cast<std::size_t>(level - 1)];
    auto& holder = scene.CreateGameObject("Reel " + std::to_string(level), &skin.transform());
    auto& root = scene.CreateGameObject("Root", &holder.transform());
    root.transform().SetLocalPosition(r.at);
    auto& header = root.AddComponent<engine::MeshRenderer>(Header(r, w), SkinModels::DefaultMaterial());
    auto& spin = scene.CreateGameObject("Spinner", &root.transform());
    spin.transform().SetLocalPosition(r.spinner);
    auto& spinner =
        spin.AddComponent<engine::MeshRenderer>(Spinner(r, w, level), SkinModels::DefaultMaterial());
    spinner.shadowCasting = engine::ShadowCasting::Off;

    // Cuts a little narrower than it looks: plants are caught by their own radius too.
    auto& cutter = scene.CreateGameObject("Cutter", &root.transform());
    // The layer decides what the cutter can touch; ReelLayer leaves only plants and sheaves.
    cutter.SetLayer(layer);
    auto& box = cutter.AddComponent<engine::BoxCollider>();
    box.SetCenter({0, 0.6f, 0.45f});
    // With the centre above, the box covers y from 0 to 1.2 and z from -0.2 to 1.1. A width of 2
    // gives a cut of 1.5; widths have to stay above 0.5, or the box has no size left.
    box.SetSize({w - 0.5f, 1.2f, 1.3f});
    box.SetIsTrigger(true);

    // The tween scales Root and not the holder, so header, spinner and cutter change size
    // together. It goes from 35 percent of the width and 60 percent of height and depth up to full
    // size, and the Back easing overshoots on the way.
    auto& scaler = holder.AddComponent<ABScaler>();
    scaler._objToScale = &root.transform();
    scaler._scaleA = {0.35f, 0.6f, 0.6f};
    scaler._scaleB = Vector3(1);
    scaler._tweenType = TweenType::InOutBack;
    scaler._durationToA = scaler._durationToB = 0.45f;
    // A squared distance: 1e-6 stands for a difference of 0.001 in scale.
    scaler._sqrTolerance = 1e-6f;
    scaler._ignoreUpdateTimeScale = false;

    auto& reel = holder.AddComponent<HarvesterReel>();
    reel.reelRPM = r.rpm;
    reel.rotationAxis = {1, 0, 0};
    reel._reelTransform = &spin.transform();
    reel.SetRoot(&root);
    reel.SetCollider(&box);
    reel.SetTweener(&scaler);
    // Comes after the root, collider and tweener are set, so that the stop finds all of them in
    // place.
    reel.StopReel(true);

    // BuildSkin calls in rising order of level, so the reel for a level is at index level - 1.
    object._reels.emplace_back(&reel);
    object._renderers.emplace_back(&header);
    object._neutralRenderers.emplace_back(&spinner);
}

// [SECTION] Accessories

void RegisterAccessory(const std::string& name, std::shared_ptr<engine::Mesh> mesh) {
    // The recipe outlives this call, so it captures the mesh by value. Each accessory built from
    // it shares that one mesh.
    TemplateRegistry::Add(name, [mesh](engine::GameObject& root) {
        auto& accessory = root.AddComponent<SkinAccessory>();
        auto& renderer = root.AddComponent<engine::MeshRenderer>(mesh, SkinModels::DefaultMaterial());
        renderer.shadowCasting = engine::ShadowCasting::Off;
        accessory._renderers.emplace_back(&renderer);
    });
}

// The names have to match the `accessory` strings in the plans letter for letter. A name that
// differs leaves that skin without its accessory.
void RegisterAccessories() {
    RegisterAccessory("skins/accessory/beacon", Make("beacon", [](ModelKit& k) {
                          k.Box({0, 0.05f, 0}, {0.3f, 0.1f, 0.3f}, kTrim);
                          k.Bar({0, 0.2f, 0}, 0.11f, 0.2f, Axis::Y, 8, kPaint);
                          k.Cone({0, 0.3f, 0}, 0.11f, 0.08f, 8, kPaintSoft);
                      }));
    RegisterAccessory("skins/accessory/fin", Make("fin", [](ModelKit& k) {
                          k.Tapered({0, 0.35f, 0}, {0.06f, 0.7f, 0.5f}, {0.04f, 0.12f}, -0.2f, kPaint);
                          k.Ball({0, 0.72f, -0.2f}, 0.06f, kPaintSoft, 6, 3);
                      }));
    RegisterAccessory("skins/accessory/rack", Make("rack", [](ModelKit& k) {
                          k.Box({0, 0.05f, 0}, {1.1f, 0.05f, 0.5f}, kTrim);
                          for (float x : {-0.35f, 0.0f, 0.35f})
                              k.Box({x, 0.25f, 0}, {0.28f, 0.36f, 0.14f}, kPaintDark);
                      }));
    RegisterAccessory(
        "skins/accessory/flag", Make("flag", [](ModelKit& k) {
            k.Bar({0, 0.55f, 0}, 0.025f, 1.1f, Axis::Y, 6, kTrim);
            // The cloth hangs from the pole between y = 0.78 and 1.08 and trails towards -z, the
            // harvester's rear.
            k.Panel({0, 1.08f, 0}, {0, 1.08f, -0.55f}, {0, 0.78f, -0.5f}, {0, 0.78f, 0}, kPaint);
            k.Ball({0, 1.12f, 0}, 0.05f, kPaintSoft, 6, 3);
        }));
}

// [SECTION] The skin object

void BuildSkin(engine::GameObject& root, const SkinPlan& p) {
    // Fills `root` with one skin. Each renderer goes into one of two lists, _renderers for
    // owner-coloured meshes and _neutralRenderers for the rest, and a part added to neither is out
    // of the skin object's reach. Body, details and reel headers keep the default shadow setting;
    // the moving parts turn theirs off.
    engine::Scene& scene = root.scene();
    auto& skin = root.AddComponent<SkinObject>();
    skin._defaultMat = SkinModels::DefaultMaterial();
    skin._transparentMat = SkinModels::TransparentMaterial();

    auto& body = root.AddComponent<engine::MeshRenderer>(p.body, SkinModels::DefaultMaterial());
    skin._renderers.emplace_back(&body);
    auto& detailsObject = scene.CreateGameObject("Details", &root.transform());
    auto& details =
        detailsObject.AddComponent<engine::MeshRenderer>(p.details, SkinModels::DefaultMaterial());
    skin._neutralRenderers.emplace_back(&details);

    auto& engineObject = scene.CreateGameObject("Engine", &root.transform());
    engineObject.transform().SetLocalPosition(p.engineAt);
    auto& engineLook =
        engineObject.AddComponent<engine::MeshRenderer>(p.engine, SkinModels::DefaultMaterial());
    engineLook.shadowCasting = engine::ShadowCasting::Off;
    skin._renderers.emplace_back(&engineLook);
    auto& bob = root.AddComponent<EngineAnimation>();
    bob._target = &engineObject.transform();
    // The rest position of the bob has to equal the local position set above, or the engine would
    // jump away from its place. The curve starts and ends at 0 with its peak in the middle, so one
    // period joins the next without a step.
    bob._initialLocalPos = p.engineAt;
    bob._yPos = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}}, true);
    bob._power = p.enginePower;
    bob._period = p.enginePeriod;
    skin._engineAnimation = &bob;

    for (std::size_t i = 0; i < p.axles.size(); ++i) {
        const AxlePlan& a = p.axles[i];
        auto& axle = scene.CreateGameObject("Axle " + std::to_string(i), &root.transform());
        axle.transform().SetLocalPosition(a.at);
        auto& wheels = axle.AddComponent<engine::MeshRenderer>(a.mesh, SkinModels::DefaultMaterial());
        wheels.shadowCasting = engine::ShadowCasting::Off;
        skin._neutralRenderers.emplace_back(&wheels);
        auto& rotator = axle.AddComponent<Rotator>();
        rotator._rotation = a.spin;
        // With no random choice and the direction fixed at 1, the sign in the plan alone decides
        // which way a part turns.
        rotator._randomizeDirection = false;
        rotator._direction = 1;
        rotator._transform = &axle.transform();
        skin._wheelRotator.emplace_back(&rotator);
    }

    auto& anchor = scene.CreateGameObject("TrailAnchor", &root.transform());
    anchor.transform().SetLocalPosition(p.trailAnchor);
    skin._trailAnchor = &anchor.transform();
    auto& attachment = scene.CreateGameObject("Accessory", &root.transform());
    attachment.transform().SetLocalPosition(p.accessoryAt);
    skin._accessoryAttachment = &attachment.transform();
    // The lookup happens now, not when the accessory is attached. If the name is not registered
    // yet, the template is null and _canAttachAccessory stays false for this skin, even if the
    // accessory is registered later.
    if (!p.accessory.empty()) {
        skin._skinAccessoryTemplate = TemplateRegistry::Find(p.accessory);
        skin._canAttachAccessory = skin._skinAccessoryTemplate != nullptr;
    }

    // Fetched once and passed down, as ReelLayer goes through the whole collision table on each
    // call.
    const int layer = SkinModels::ReelLayer();
    for (int level = 1; level <= static_cast<int>(SkinModels::kReelWidths.size()); ++level)
        BuildReel(root, skin, p.reel, level, layer);
}
} // namespace

const std::vector<std::string_view>& SkinModels::Styles() {
    // The views do not own their text, so the style constants have to live as long as the program.
    static const std::vector<std::string_view> styles = {kClassic, kFarm, kNeon, kDesert, kWinter};
    return styles;
}

// One material, created on the first call and shared by all skins. Changing its colour would
// recolour every one of them, so an owner's colour must not be written into it.
const std::shared_ptr<engine::Material>& SkinModels::DefaultMaterial() {
    static const auto material =
        engine::Material::Create(engine::ShaderKind::LitOpaque, {1, 1, 1, 1}, "Skin");
    return material;
}

const std::shared_ptr<engine::Material>& SkinModels::TransparentMaterial() {
    static const auto material =
        engine::Material::Create(engine::ShaderKind::LitTransparent, {1, 1, 1, 1}, "SkinTransparent");
    return material;
}

const std::shared_ptr<engine::Material>& SkinModels::LockedMaterial() {
    // Unlit, so a locked skin looks like a flat dark silhouette whatever the light.
    static const auto material = [] {
        auto m = engine::Material::Create(engine::ShaderKind::Unlit, {0.16f, 0.17f, 0.22f, 1}, "SkinLocked");
        return m;
    }();
    return material;
}

int SkinModels::ReelLayer() {
    // Has to run before the plant and sheaf layers are looked up below.
    GameLayers::Define();
    const int reel = engine::Layers::Define("Reel");
    const int plant = GameLayers::Layer(GameLayers::Plant);
    const int sheaf = GameLayers::Layer(GameLayers::Sheaf);
    // Covers the reel layer itself too, so reels ignore one another. The pairs with plant and
    // sheaf are skipped and keep whatever setting they have; they are not switched on here.
    for (int other = 0; other < engine::Layers::Count; ++other)
        if (other != plant && other != sheaf) engine::Physics::IgnoreLayerCollision(reel, other, true);
    return reel;
}

// For a single skin outside the registry. It builds all the style's meshes on each call, and the
// accessory is found only if it has been registered before.
void SkinModels::Build(engine::GameObject& root, std::string_view style) {
    BuildSkin(root, PlanFor(style));
}

void SkinModels::RegisterAll() {
    // Goes first, so a skin built from any of the recipes below finds its accessory.
    RegisterAccessories();
    for (std::string_view style : Styles()) {
        // The plan is made once and held by the recipe through a shared pointer, so instances of a
        // style share the body, details, engine and axle meshes. BuildSkin takes it as const,
        // which keeps one instance from changing the next.
        auto plan = std::make_shared<SkinPlan>(PlanFor(style));
        TemplateRegistry::Add(std::string(style),
                              [plan](engine::GameObject& root) { BuildSkin(root, *plan); });
    }
}

} // namespace game
