#include "game/content/VisualDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/InstancedBatch.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/CargoModels.h"
#include "game/content/ModelKit.h"
#include "game/content/PlantModels.h"
#include "game/content/SkinModels.h"
#include "game/content/TruckModels.h"
#include "game/content/WorldModels.h"
#include "game/field/CropInclinator.h"
#include "game/field/HarvestParticles.h"
#include "game/field/PlantsTile.h"
#include "game/field/PlayField.h"
#include "game/field/Prop.h"
#include "game/flow/IngameManager.h"
#include "game/framework/ShaderConst.h"
#include "game/harvester/HarvesterExplosion.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/TruckTrail.h"
#include "game/presentation/BurstOnEnable.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"

namespace game {
namespace {
using engine::Color;
using engine::Vector3;

// The stand-in boxes the templates are made with until they get a model.
bool IsStandIn(const engine::MeshRenderer* renderer) {
    return renderer && renderer->mesh() && renderer->mesh()->name == "Cube";
}

// 32-bit FNV-1a. It gives the same number for the same name on every run, so blocks and woodland
// look the same each time. The cast to an unsigned byte keeps a negative char from flipping the
// upper bits.
std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// Built on first use and then shared. Its address also serves as a mark: DressHarvester takes an
// emitter that already uses this mesh as styled, so this must keep returning the same pointer.
std::shared_ptr<engine::Mesh> Chip() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b;
        b.SetColor({1, 1, 1, 1}).Box(Vector3(0), {1.0f, 0.3f, 0.6f});
        return b.Build("chip");
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> Tyre() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b;
        ModelKit k(b);
        k.Wheel(Vector3(0), 0.5f, 0.35f, ModelKit::Hex("#2A2B31"), ModelKit::Hex("#C9CDD3"));
        return b.Build("tyre");
    }();
    return mesh;
}

engine::ParticleSystem& AddSystem(engine::Scene& scene, engine::Transform& parent, const char* name) {
    auto& object = scene.CreateGameObject(name, &parent);
    return object.AddComponent<engine::ParticleSystem>();
}

// A one-off burst of a wreck, thrown when the wreck is shown.
struct BurstLook {
    // DressWreck fills these by position, so the order of the fields is part of the contract:
    // swapping two of the same type would still compile and mix up the looks. The Vector2 fields
    // are ranges from lowest to highest.
    const char* name;
    float height;
    engine::ParticleShape shape;
    float shapeRadius;
    engine::Vector2 speed, lifetime, size;
    float sizeAtEnd, gravity, drag;
    Color start, end;
    int count, cap;
};
// Creates the system under `parent` and returns it, so the caller can set what BurstLook doesn't
// cover, such as the mesh or the spin.
engine::ParticleSystem& AddBurst(engine::Scene& scene, engine::Transform& parent, const BurstLook& l) {
    auto& ps = AddSystem(scene, parent, l.name);
    ps.transform().SetLocalPosition({0, l.height, 0});
    ps.shape = l.shape;
    ps.shapeRadius = l.shapeRadius;
    ps.startSpeed = l.speed;
    ps.startLifetime = l.lifetime;
    ps.startSize = l.size;
    ps.sizeAtEnd = l.sizeAtEnd;
    ps.gravityModifier = l.gravity;
    ps.drag = l.drag;
    ps.startColor = l.start;
    ps.endColor = l.end;
    // The system doesn't repeat; its particles come from the BurstOnEnable added below, `count` at
    // a time. Keep `cap` at or above `count`, or part of the burst is lost.
    ps.looping = false;
    ps.maxParticles = l.cap;
    ps.gameObject().AddComponent<BurstOnEnable>()._count = l.count;
    return ps;
}
} // namespace

// Creates the parent for the shared harvest emitters and hooks up the events. DressHarvester can
// only add emitters for kinds already known, so the plants have to be announced before a harvester
// spawns for it to get them all.
void VisualDressing::Awake() {
    auto& fx = gameObject().scene().CreateGameObject("HarvestFx", &transform());
    _fxRoot = &fx.transform();
    Bind(Hub::SpawnedPlants.Subscribe([this](const std::vector<PlantData*>* kinds) {
        // Kinds are collected even when fields aren't dressed, because harvesters need them too.
        // Nulls and repeats are dropped here, which lets the other methods use the list without
        // checking.
        if (kinds)
            for (PlantData* k : *kinds)
                if (k && std::find(_knownKinds.begin(), _knownKinds.end(), k) == _knownKinds.end())
                    _knownKinds.push_back(k);
        if (!dressFields) return;
        if (IngameManager* ingame = IngameManager::Instance())
            if (PlayField* field = ingame->GetPlayField()) DressField(*field);
    }));
    Bind(Hub::HarvesterSpawned.Subscribe([this](HarvesterMachine* h) {
        if (h && dressHarvesters) DressHarvester(*h);
    }));
    // Runs on every gathering, since trucks and their cargo can change during play. Trucks that
    // already have their model cost little more than a mesh check.
    Bind(Hub::ResourceGathered.Subscribe([this](const NonAllocTuple<HarvesterMachine*, HarvestResource*>& v) {
        if (v.X1 && dressTrucks) DressTrucks(*v.X1);
    }));
}

// [SECTION] Harvest particles

void VisualDressing::StyleEmitter(engine::ParticleSystem& ps, const PlantData& kind) {
    // Chaff thrown up and out of the reel in the crop's colours.
    ps.maxParticles = std::max(ps.maxParticles, 400);
    ps.shape = engine::ParticleShape::Cone;
    ps.coneAngle = 40;
    ps.shapeRadius = 0.3f;
    ps.startSpeed = {4.5f, 8.5f};
    ps.startLifetime = {0.45f, 0.8f};
    ps.startSize = {0.16f, 0.3f};
    ps.sizeAtEnd = 0.35f;
    ps.gravityModifier = 1.3f;
    ps.drag = 1.2f;
    ps.maxSpin = 540;
    const Color c = kind.Color(), a = kind.AccentColor();
    // Particles start in the crop's colour, opaque, and end in its accent colour with alpha 0, so
    // they fade out instead of popping.
    ps.startColor = {c.r, c.g, c.b, 1};
    ps.endColor = {a.r, a.g, a.b, 0};
    // Also marks the emitter as styled for DressHarvester.
    ps.mesh = Chip();
    ps.looping = false;
}

// One emitter per crop kind, shared by the harvesters that have none of their own for it. A cached
// emitter that has since been destroyed is replaced by a new one. Returns null when the parent
// object is gone, and the caller then leaves that kind without particles.
engine::ParticleSystem* VisualDressing::EmitterFor(PlantData& kind) {
    auto it = _emitters.find(&kind);
    if (it != _emitters.end() && it->second) return it->second.Get();
    engine::Transform* root = _fxRoot.Get();
    if (!root) return nullptr;
    auto& ps = AddSystem(gameObject().scene(), *root, "HarvestEmitter");
    StyleEmitter(ps, kind);
    _emitters[&kind] = &ps;
    return &ps;
}

// [SECTION] Harvesters

void VisualDressing::DressHarvester(HarvesterMachine& h) {
    engine::Scene& scene = gameObject().scene();
    HarvestParticles* particles = h.m_HarvestParticles.Get();
    // Uses the harvester's own particles if it has them, then a component on the same object, then
    // a new one. The result is written back so that the harvester and this class work on the same
    // component.
    if (!particles) {
        particles = h.GetComponent<HarvestParticles>();
        if (!particles) particles = &h.gameObject().AddComponent<HarvestParticles>();
        h.m_HarvestParticles = particles;
    }
    // Emitters that came with the harvester keep their place and only get the new look. Those
    // already using the chip mesh are skipped.
    for (PlantSettings& settings : particles->m_PlantEmitters)
        if (engine::ParticleSystem* emitter = settings.Emitter.Get();
            emitter && settings.PlantData && emitter->mesh != Chip())
            StyleEmitter(*emitter, *settings.PlantData);
    bool added = false;
    for (PlantData* kind : _knownKinds) {
        // An entry counts only if its emitter still exists; an entry with a dead emitter doesn't
        // stop a working one from being added.
        const bool has =
            std::any_of(particles->m_PlantEmitters.begin(), particles->m_PlantEmitters.end(),
                        [kind](const PlantSettings& s) { return s.PlantData == kind && s.Emitter; });
        if (has) continue;
        if (engine::ParticleSystem* emitter = EmitterFor(*kind)) {
            particles->m_PlantEmitters.push_back({kind, emitter});
            added = true;
        }
    }
    // The lookup is built from the list, so it has to be rebuilt after entries are added. Once
    // after the loop is enough.
    if (added) particles->RebuildLookup();

    // The search keeps a harvester that is announced again from getting a second bending area.
    if (bendCrops && !h.GetComponentInChildren<CropInclinator>(true)) {
        auto& area = scene.CreateGameObject("CropBending", &h.transform());
        // Kept inactive until the box and the fields are set, so that CropInclinator doesn't wake
        // with an empty area.
        area.SetActive(false);
        area.SetLayer(SkinModels::ReelLayer());
        // Kinematic and without gravity, so the area follows the harvester it hangs under instead
        // of falling or being pushed.
        auto& body = area.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& box = area.AddComponent<engine::BoxCollider>();
        // Reaches 3.25 m to each side, from 0.4 m behind the harvester's origin to 2.8 m ahead of
        // it, and from the ground up to 1.6 m. The width 6.5 is repeated in _largerSideLength
        // below; change both together.
        box.SetCenter({0, 0.8f, 1.2f});
        box.SetSize({6.5f, 1.6f, 3.2f});
        box.SetIsTrigger(true);
        auto& bend = area.AddComponent<CropInclinator>();
        bend.m_InclinationArea = &box;
        bend._largerSideLength = 6.5f;
        bend._transform = &h.transform();
        area.SetActive(true);
    }
    DressWreck(h);
}

// Gives the wreck's parts their mesh and colour and adds four bursts under its root. The colouring
// runs on every call, so it follows the harvester's current colour; the bursts are added once.
void VisualDressing::DressWreck(HarvesterMachine& h) {
    HarvesterExplosion* wreck = h.m_ExplosionModel.Get();
    if (!wreck) return;
    engine::Scene& scene = gameObject().scene();
    // The wreck in the harvester's own colour, a little burnt.
    engine::MaterialPropertyBlock block;
    // A property block tints each renderer separately, so the default material shared with other
    // objects stays as it is.
    block.SetColor(ShaderConst::Color(), ModelKit::Shade(h.Color, 0.8f));
    for (auto& part : wreck->m_PartList) {
        engine::Rigidbody* body = part.Get();
        if (!body) continue;
        for (engine::Transform* child : body->transform().children()) {
            auto* look = child->gameObject().GetComponent<engine::MeshRenderer>();
            if (!look) continue;
            if (IsStandIn(look)) {
                // Built for the first wreck that needs it and reused for the later ones.
                if (!_wreckChunk) {
                    // Chamfered chunks with a dark underside read as bent panels, not boxes.
                    engine::MeshBuilder b;
                    ModelKit k(b);
                    k.Prism({0, 0.1f, 0}, {1, 0.8f, 1}, ModelKit::Axis::Z, 8, {1, 1, 1, 1});
                    k.Box({0, -0.4f, 0}, {0.9f, 0.2f, 0.9f}, {0.3f, 0.3f, 0.3f, 1});
                    _wreckChunk = b.Build("wreck chunk");
                }
                look->SetMesh(_wreckChunk);
                look->SetMaterial(SkinModels::DefaultMaterial());
            }
            look->SetPropertyBlock(block);
        }
    }
    engine::Transform* root = wreck->m_Root.Get();
    // The Debris child shows that the bursts are already there; without this check a second call
    // would double them.
    if (!root || root->Find("Debris")) return;
    // A big event seen from 100 m away: a flash, 70 chunks each in a colour of the skin's gradient,
    // smoke that hangs on for about three seconds. Each system's cap bounds it: under 160 particles
    // a wreck, one instanced draw call a system.
    const Color white{1, 1, 1, 1};
    // Starts white and is listed in _applyColorsToParticles, so the wreck can put its own colours
    // on it.
    wreck->_applyColorsToParticles.emplace_back(&AddBurst(scene, *root,
                                                          {"Debris",
                                                           1.0f,
                                                           engine::ParticleShape::Sphere,
                                                           0.8f,
                                                           {6, 13},
                                                           {0.9f, 1.5f},
                                                           {0.25f, 0.55f},
                                                           0.5f,
                                                           1.6f,
                                                           0.6f,
                                                           white,
                                                           {0.2f, 0.2f, 0.2f, 0},
                                                           70,
                                                           96}));
    AddBurst(scene, *root,
             {"Flash",
              1.5f,
              engine::ParticleShape::Sphere,
              0.5f,
              {0.5f, 1.5f},
              {0.18f, 0.3f},
              {3.5f, 5},
              2.2f,
              0,
              0,
              {1, 0.95f, 0.6f, 1},
              {1, 0.45f, 0.1f, 0},
              4,
              8})
        .maxSpin = 90;
    // The negative gravity makes the smoke drift upward while the drag slows it down.
    AddBurst(scene, *root,
             {"Smoke",
              1.2f,
              engine::ParticleShape::Hemisphere,
              1.0f,
              {1.5f, 4.5f},
              {2.2f, 3.4f},
              {0.7f, 1.4f},
              2.4f,
              -0.15f,
              1.5f,
              {0.45f, 0.45f, 0.47f, 0.7f},
              {0.85f, 0.85f, 0.86f, 0},
              40,
              48})
        .mesh = engine::Mesh::Cube(1);
    // The system is kept in a variable because it needs both the tyre mesh and an entry in the
    // wreck's list of wheel particles.
    auto& wheels = AddBurst(scene, *root,
                            {"WheelDebris",
                             0.6f,
                             engine::ParticleShape::Hemisphere,
                             0.3f,
                             {6, 10},
                             {1.2f, 1.6f},
                             {1.2f, 1.5f},
                             0.8f,
                             2,
                             0.5f,
                             white,
                             {1, 1, 1, 0},
                             4,
                             16});
    wheels.mesh = Tyre();
    wreck->_wheelsParticles.emplace_back(&wheels.gameObject());
}

// [SECTION] Trucks

void VisualDressing::DressTrucks(HarvesterMachine& h) {
    for (const auto& ref : h.Trails())
        if (TruckTrail* truck = ref.Get()) DressTruck(*truck);
}

// Swaps the box for the trailer once, then looks at the cargo on each call, because a truck may be
// carrying another crop than last time.
void VisualDressing::DressTruck(TruckTrail& truck) {
    for (RenderData& data : truck._initialRenderData) {
        engine::MeshRenderer* renderer = data.Renderer.Get();
        if (!IsStandIn(renderer)) continue;
        const engine::Transform& t = renderer->transform();
        // The renderer keeps its offset and scale. BodyFor builds the mesh with both cancelled
        // out, so the trailer shows at its true size.
        const Vector3 center = t.localPosition(), size = t.localScale();
        // Remembers one mesh, for the last placement seen. Trucks from the same template match it
        // exactly and share it; a different placement builds a new one, and trucks already dressed
        // keep theirs through their own pointer.
        if (!_truck || center != _truckCenter || size != _truckSize) {
            _truck = TruckModels::BodyFor(center, size);
            _truckCenter = center;
            _truckSize = size;
        }
        renderer->SetMesh(_truck);
    }
    // An empty truck has no prop or no crop type and is left alone.
    if (Prop* prop = truck.HarvestProp())
        if (PlantData* kind = truck.CropType()) DressProp(*prop, *kind);
}

// Puts the crop's cargo mesh on each renderer of the prop. The mesh is built once per kind, and
// comparing pointers skips renderers that already show it while still catching a prop that has
// changed crop.
void VisualDressing::DressProp(Prop& prop, PlantData& kind) {
    auto it = _cargo.find(&kind);
    if (it == _cargo.end()) it = _cargo.emplace(&kind, CargoModels::Cargo(kind)).first;
    for (auto& r : prop._renderers) {
        engine::MeshRenderer* renderer = r.Get();
        if (!renderer || renderer->mesh() == it->second) continue;
        renderer->SetMesh(it->second);
        renderer->shadowCasting = engine::ShadowCasting::Off;
    }
}

// [SECTION] Fields

void VisualDressing::DressField(PlayField& field) {
    engine::Transform& root = field.transform();
    // The Soil child marks a field that has been dressed, so a repeated plants event doesn't add a
    // second layer.
    if (root.Find("Soil")) return;
    engine::Scene& scene = gameObject().scene();

    engine::Bounds walls;
    bool haveWalls = false;
    if (engine::Transform* wallsRoot = root.Find("Walls")) {
        for (engine::Transform* wall : wallsRoot->children()) {
            engine::Transform* look = wall->Find("Look");
            auto* renderer = look ? look->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
            if (!IsStandIn(renderer)) continue;
            const std::string& name = wall->gameObject().name();
            // Border walls are told from obstacles by name alone. They get a different look, and
            // only they count toward the bounds that the scenery is placed around.
            const bool border = name == "North" || name == "East" || name == "South" || name == "West" ||
                                name.find("Wall") != std::string::npos;
            const Vector3 size = look->localScale();
            const Color color = renderer->material() ? renderer->material()->color() : Color{1, 1, 1, 1};
            const auto kind = WorldModels::LookFor(name, !border, color);
            // The block is modelled at its full size and the scale is then reset to 1. Leaving the
            // old scale in place would apply the size twice: a wall 62 long would become 62 * 62.
            renderer->SetMesh(WorldModels::Block(kind, size, color, Hash(name)));
            renderer->SetMaterial(SkinModels::DefaultMaterial());
            look->SetLocalScale(Vector3(1));
            if (kind == WorldModels::BlockLook::Water || kind == WorldModels::BlockLook::Ice)
                renderer->shadowCasting = engine::ShadowCasting::Off;
            if (border) {
                const Vector3 c = wall->position();
                const Vector3 half(size.x * 0.5f, 0, size.z * 0.5f);
                // The first border wall sets the box outright. Growing the default box instead
                // would pull in whatever area it starts with.
                if (!haveWalls) walls.SetMinMax(c - half, c + half);
                walls.Encapsulate(c - half);
                walls.Encapsulate(c + half);
                haveWalls = true;
            }
        }
    }

    // Grass between the crops, the field's earth under them, tinted toward each tile's crop.
    Color earth = ModelKit::Hex("#8A7344");
    if (engine::Transform* ground = root.Find("Ground"))
        if (engine::Transform* look = ground->Find("Look"))
            if (auto* renderer = look->gameObject().GetComponent<engine::MeshRenderer>()) {
                // The earth colour comes from the ground's material, and the meadow tint goes into
                // a property block, so the material still holds the earth colour afterwards.
                if (renderer->material()) earth = renderer->material()->color();
                engine::MaterialPropertyBlock meadow;
                meadow.SetColor(ShaderConst::Color(),
                                WorldModels::MeadowFor(field.gameObject().name(), earth));
                renderer->SetPropertyBlock(meadow);
            }
    // Two lists in step: entry i of each belongs to the same spawn dot, so a dot without a place
    // must be skipped before either is filled.
    std::vector<Vector3> centres;
    std::vector<Color> tints;
    for (const GroupPlantsSpawnDots& group : field.groupsPlantsSpawnDots)
        for (const PlantsSpawnDot& dot : group.spawnDots) {
            engine::Transform* place = dot.spawnDot.Get();
            if (!place) continue;
            centres.push_back(place->position());
            const PlantsTile* tile = place->gameObject().GetComponentInChildren<PlantsTile>();
            // A dot with no tile or no plant data gets its tint from the plain earth colour.
            tints.push_back(
                WorldModels::SoilFor(earth, tile && tile->plantData ? tile->plantData->Color() : earth));
        }
    if (!centres.empty()) {
        const Vector3 origin = root.position();
        // World positions become offsets from the field, because the patches are drawn under its
        // root. Only the position is taken off, so this expects a field root without rotation or
        // scale.
        for (Vector3& c : centres) c -= origin;
        auto& soil = scene.CreateGameObject("Soil", &root);
        auto& renderer = soil.AddComponent<engine::MeshRenderer>(
            WorldModels::SoilPatches(centres, tints, 5.0f), SkinModels::DefaultMaterial());
        renderer.shadowCasting = engine::ShadowCasting::Off;
    }
    // Without border walls there are no bounds to plant around, so the scenery is left out.
    if (haveWalls) AddScenery(field, walls);
    DressCrops(field);
}

void VisualDressing::DressCrops(PlayField& field) {
    // The field's batches are named after their meshes: "<kind> plant <variant>".
    for (engine::Transform* child : field.transform().children()) {
        auto* batch = child->gameObject().GetComponent<engine::InstancedBatch>();
        if (!batch || !batch->mesh()) continue;
        const std::string& name = batch->mesh()->name;
        // For "wheat plant 2" the marker is found at 5, so the id is "wheat" and the number starts
        // 7 characters later, at "2". Searching from the end keeps an id that contains the marker
        // itself whole.
        const auto at = name.rfind(" plant ");
        if (at == std::string::npos) continue;
        const std::string id = name.substr(0, at);
        const int variant = std::atoi(name.c_str() + at + 7);
        auto kind = std::find_if(_knownKinds.begin(), _knownKinds.end(),
                                 [&id](PlantData* k) { return k->Id() == id; });
        // A batch of a kind that hasn't been announced keeps the mesh it has.
        if (kind == _knownKinds.end()) continue;
        // Looking up a new pair creates an empty entry, which the next line fills. Other fields
        // with the same crop and variant then reuse the mesh.
        auto& mesh = _crops[{*kind, variant}];
        if (!mesh) mesh = PlantModels::Plant(**kind, variant);
        batch->SetMesh(mesh);
        // A crop's shadow falls on crop: nobody sees it, and it would double the field's draw calls.
        batch->castShadows = false;
    }
}

// Plants trees and bushes on a jittered grid around the walls. The random numbers come from the
// field's name, so a field has the same woodland every time; adding or moving a call to next()
// changes all that follows.
void VisualDressing::AddScenery(PlayField& field, const engine::Bounds& walls) {
    engine::Scene& scene = gameObject().scene();
    auto& holder = scene.CreateGameObject("Scenery", &field.transform());
    // Put at the world origin, so the instance positions below can be given in world coordinates
    // even when the field stands elsewhere.
    holder.transform().SetPosition(Vector3(0));
    auto material = SkinModels::DefaultMaterial();
    // The order matters: the choice further down uses 0 and 1 for trees and 2 and 3 for bushes.
    engine::InstancedBatch* batches[4] = {
        &scene.CreateGameObject("Trees A", &holder.transform())
             .AddComponent<engine::InstancedBatch>(WorldModels::Tree(0), material, 24.0f),
        &scene.CreateGameObject("Trees B", &holder.transform())
             .AddComponent<engine::InstancedBatch>(WorldModels::Tree(1), material, 24.0f),
        &scene.CreateGameObject("Bushes A", &holder.transform())
             .AddComponent<engine::InstancedBatch>(WorldModels::Bush(0), material, 24.0f),
        &scene.CreateGameObject("Bushes B", &holder.transform())
             .AddComponent<engine::InstancedBatch>(WorldModels::Bush(1), material, 24.0f)};
    std::uint32_t s = Hash(field.gameObject().name()) | 1u;
    auto next = [&s] {
        // A linear congruential step that relies on unsigned wrap-around. The low 8 bits, the
        // least random ones, are dropped; the next 24 are divided by 2^24, which gives a float
        // from 0 up to but not including 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFFFF) / 16777216.0f;
    };
    const Vector3 mn = walls.min(), mx = walls.max();
    // A belt of woodland 4 to 30 m beyond the walls.
    const float step = 6.5f;
    for (float x = mn.x - 30; x <= mx.x + 30; x += step)
        for (float z = mn.z - 30; z <= mx.z + 30; z += step) {
            // The largest of the four signed distances says how far a grid point lies outside the
            // walls; it is negative inside. With walls from -31 to 31, the point (36.5, 0) gives
            // 5.5 and is planted, while (30, 0) gives -1 and is skipped.
            const float out = std::max({mn.x - x, x - mx.x, mn.z - z, z - mx.z});
            if (out < 4) continue;
            // The shift is at most 2.6 m each way, so a plant at least 4 m out on the grid still
            // stands 1.4 m or more clear of the walls. Braces evaluate left to right, which fixes
            // which random number goes to x and which to z.
            const Vector3 p{x + (next() - 0.5f) * step * 0.8f, 0, z + (next() - 0.5f) * step * 0.8f};
            const float pick = next();
            // Closer than 9 m, bushes lead: 30% for each bush and 20% for each tree. Farther out
            // it is 50% and 35% for the two trees and 15% for the first bush, so the belt rises
            // away from the field.
            const int kind = out < 9 ? (pick < 0.6f ? 2 + (pick < 0.3f ? 0 : 1) : (pick < 0.8f ? 0 : 1))
                                     : (pick < 0.5f ? 0 : (pick < 0.85f ? 1 : 2));
            // Drawn in its own statement before the turn, so the order of the random numbers
            // doesn't depend on how the call below evaluates its arguments. Scales run from 0.8 to
            // just under 1.4.
            const float scale = 0.8f + next() * 0.6f;
            batches[kind]->Add(p, engine::math::AngleAxis(next() * 360, {0, 1, 0}), Vector3(scale));
        }
}

} // namespace game
