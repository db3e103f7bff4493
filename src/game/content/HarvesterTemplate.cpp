/*
 * Turns the harvester's JSON settings into a record and builds a harvester's object tree from it.
 * Load and Parse differ in where the text comes from; both go through ParseWith, which defines the
 * layers and sets the masks before ReadSettings lays the file over the defaults. Build and
 * Register share BuildWith, which creates the parts first and then hands their pointers to the
 * HarvesterMachine on the root. Build makes fresh materials on each call, while Register makes
 * them once and keeps them in the stored builder, so harvesters from one template share them.
 */
#include "game/content/HarvesterTemplate.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/HarvesterAssetFields.h"
#include "game/field/HarvestParticles.h"
#include "game/field/TemplateRegistry.h"
#include "game/harvester/HarvesterExplosion.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/InvincibilityBlinker.h"
#include "game/harvester/Steerer.h"
#include "game/records/Constants.h"
#include "game/records/GameLayers.h"
#include "game/records/JsonAssetReader.h"
#include "game/records/PlantData.h"

namespace game {
namespace {
using Settings = HarvesterTemplate::Settings;

// Written as a negated comparison so that NaN is refused too: `value <= 0` is false for NaN and
// would let it through.
void Positive(JsonAssetReader& r, std::string_view key, float value) {
    if (!(value > 0)) r.Fail(key, "must be positive");
}
void NotNegative(JsonAssetReader& r, std::string_view key, float value) {
    if (value < 0) r.Fail(key, "must not be negative");
}

// The checks look at the field after the read and not at the JSON value, so a default has to
// satisfy them as well. Each check stands after the read of its own key for that reason.
void ReadSettings(JsonAssetReader& r, Settings& s) {
    HarvesterAssetFields::ReadBox(r, "Body", s.BodyCenter, s.BodySize);
    r.ReadColor("ModelColor", s.ModelColor);
    HarvesterAssetFields::ReadVector3(r, "TrailAnchor", s.TrailAnchor);
    r.Read("SpawnColliderRadius", s.SpawnColliderRadius);
    Positive(r, "SpawnColliderRadius", s.SpawnColliderRadius);
    // Inside the object the checks go through `scan`, not `r`, so that a failure is reported
    // against the key's place within ScanData.
    r.ReadObject("ScanData", [&s](JsonAssetReader& scan) {
        scan.Read("BodyRadius", s.BodyRadius);
        scan.Read("WallsScanRadius", s.WallsScanRadius);
        scan.Read("MaxScanDistance", s.MaxScanDistance);
        NotNegative(scan, "BodyRadius", s.BodyRadius);
        NotNegative(scan, "WallsScanRadius", s.WallsScanRadius);
        Positive(scan, "MaxScanDistance", s.MaxScanDistance);
    });
    HarvesterAssetFields::ReadMask(r, "ObstacleMask", s.ObstacleMask);
    HarvesterAssetFields::ReadMask(r, "WallMask", s.WallMask);
    r.Read("Speed", s.Speed);
    r.Read("LeftOverSheafSpreadDistance", s.LeftOverSheafSpreadDistance);
    NotNegative(r, "LeftOverSheafSpreadDistance", s.LeftOverSheafSpreadDistance);
    r.Read("ReviveInvincibilityDuration", s.ReviveInvincibilityDuration);
    NotNegative(r, "ReviveInvincibilityDuration", s.ReviveInvincibilityDuration);
    r.Read("ReviveRayTestDist", s.ReviveRayTestDist);
    r.Read("FirstTrailOffset", s.FirstTrailOffset);
    NotNegative(r, "FirstTrailOffset", s.FirstTrailOffset);
    r.Read("ExtraTrailDiscardDistance", s.ExtraTrailDiscardDistance);
    r.Read("TrailEndPredictionDist", s.TrailEndPredictionDist);
    r.Read("ExtraTrailLength", s.ExtraTrailLength);
    r.Read("EngineSound", s.EngineSound);
    r.Read("StartBigger", s.StartBigger);
    r.Read("ExtraTurningSpeed", s.ExtraTurningSpeed);
    // Cycles is held between 1 and 1000: zero or a negative count is refused by the first check,
    // an overlong one by the second.
    r.ReadObject("Blink", [&s](JsonAssetReader& b) {
        b.Read("Cycles", s.BlinkCycles);
        b.Read("MinAlpha", s.BlinkMinAlpha);
        b.Read("MaxAlpha", s.BlinkMaxAlpha);
        if (s.BlinkCycles < 1) b.Fail("Cycles", "must be at least 1");
        b.CheckAtMost("Cycles", s.BlinkCycles, 1000, "Cycles");
    });
    r.ReadObject("Wreck", [&s](JsonAssetReader& w) {
        HarvesterAssetFields::ReadVector3(w, "Epicenter", s.Epicenter);
        // Set by the first part read. That part empties the list, so parts from the file replace
        // those already in the record instead of joining them; an empty array leaves the record's
        // list as it was.
        bool any = false;
        // Each part is a body of its own in every explosion; the model has a dozen.
        constexpr std::size_t kMaxParts = 64;
        w.ReadObjects("Parts", kMaxParts, [&s, &any](JsonAssetReader& p) {
            if (!any) s.WreckParts.clear();
            any = true;
            // A fresh part for each entry, so nothing carries over from the entry before it: what
            // an entry does not set stays at the WreckPart defaults.
            HarvesterTemplate::WreckPart part;
            HarvesterAssetFields::ReadVector3(p, "Center", part.Center);
            HarvesterAssetFields::ReadVector3(p, "Size", part.Size);
            p.Read("Mass", part.Mass);
            // Size becomes both the part's collider and the scale of its cube in BuildWith, so a
            // side of zero or less would give a flat or inverted body.
            if (part.Size.x <= 0 || part.Size.y <= 0 || part.Size.z <= 0)
                p.Fail("Size", "every side of the part must be positive");
            Positive(p, "Mass", part.Mass);
            s.WreckParts.push_back(part);
        });
    });
}

// `read` is handed the field reader as a callback, so the caller decides whether the JSON comes
// from a file or from memory. The layers are defined before anything else because both the
// starting masks and the masks in the file are looked up by layer.
Settings ParseWith(const std::function<void(const JsonAssetReader::ReadFields&)>& read) {
    GameLayers::Define();
    Settings s;
    // Both masks start as the union of the two layers; the file can then change either one without
    // touching the other.
    s.ObstacleMask = s.WallMask = GameLayers::Mask(GameLayers::Obstacle) | GameLayers::Mask(GameLayers::Wall);
    read([&s](JsonAssetReader& r) { ReadSettings(r, s); });
    return s;
}

struct Materials {
    std::shared_ptr<engine::Material> body, wreck;
};

// The wreck takes 40% of each colour channel at full alpha, so it looks charred but keeps the hue:
// the default 0.9, 0.75, 0.2 becomes 0.36, 0.3, 0.08.
Materials MakeMaterials(const Settings& s) {
    engine::Color dark{s.ModelColor.r * 0.4f, s.ModelColor.g * 0.4f, s.ModelColor.b * 0.4f, 1};
    return {engine::Material::Create(engine::ShaderKind::LitOpaque, s.ModelColor, "Harvester"),
            engine::Material::Create(engine::ShaderKind::LitOpaque, dark, "HarvesterWreck")};
}

// Works on a root that the caller has already created. The layers must be defined by now, which
// holds for settings that came from Load or Parse. The pointers stored at the end lead to objects
// of this same tree, apart from the truck template and the plant kinds, which are borrowed.
void BuildWith(engine::GameObject& root, const Settings& s, const engine::Prefab* truckTemplate, bool player,
               const std::vector<PlantData*>& kinds, const Materials& materials) {
    engine::Scene& scene = root.scene();
    root.SetLayer(GameLayers::Layer(GameLayers::Harvester));
    root.SetTag(std::string(Constants::HARVESTER_TAG));

    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& collider = root.AddComponent<engine::BoxCollider>();
    collider.SetCenter(s.BodyCenter);
    collider.SetSize(s.BodySize);
    collider.SetIsTrigger(true);

    // Stand-in body until a skin object is attached.
    auto& model = scene.CreateGameObject("Model", &root.transform());
    model.transform().SetLocalPosition(s.BodyCenter);
    model.transform().SetLocalScale(s.BodySize);
    model.AddComponent<engine::MeshRenderer>(engine::Mesh::Cube(1), materials.body);
    auto& anchor = scene.CreateGameObject("TrailAnchor", &root.transform());
    anchor.transform().SetLocalPosition(s.TrailAnchor);

    // A child of its own, because a layer belongs to a whole object and the root is already on the
    // Harvester layer. It starts inactive, and the harvester receives the object rather than the
    // collider so that it can switch it on.
    auto& spawn = scene.CreateGameObject("SpawnCollider", &root.transform());
    spawn.SetLayer(GameLayers::Layer(GameLayers::Spawn));
    auto& spawnCollider = spawn.AddComponent<engine::SphereCollider>();
    spawnCollider.SetRadius(s.SpawnColliderRadius);
    spawnCollider.SetIsTrigger(true);
    spawn.SetActive(false);

    // The wreck: parts at rest under a root that is shown only on death.
    auto& wreckRoot = scene.CreateGameObject("Wreck", &root.transform());
    auto& epicenter = scene.CreateGameObject("Epicenter", &root.transform());
    epicenter.transform().SetLocalPosition(s.Epicenter);
    auto& explosion = root.AddComponent<HarvesterExplosion>();
    explosion.m_Root = &wreckRoot.transform();
    explosion.m_Epicenter = &epicenter.transform();
    const int wreckLayer = GameLayers::Layer(GameLayers::Wreck);
    for (const HarvesterTemplate::WreckPart& p : s.WreckParts) {
        auto& part = scene.CreateGameObject("Part", &wreckRoot.transform());
        part.SetLayer(wreckLayer);
        part.transform().SetLocalPosition(p.Center);
        auto& partBody = part.AddComponent<engine::Rigidbody>();
        partBody.SetMass(p.Mass);
        // Switched off right after the mass is set, so the part does not act as a loose body while
        // the harvester is still whole.
        HarvesterExplosion::SetBodyEnabled(partBody, false);
        part.AddComponent<engine::BoxCollider>().SetSize(p.Size);
        // The cube's scale sits on a child and not on the part: the collider already has the full
        // size, and scaling its object as well would count the size twice.
        auto& look = scene.CreateGameObject("Look", &part.transform());
        look.transform().SetLocalScale(p.Size);
        look.AddComponent<engine::MeshRenderer>(engine::Mesh::Cube(1), materials.wreck);
        explosion.m_PartList.emplace_back(&partBody);
    }

    auto& particlesObject = scene.CreateGameObject("HarvestParticles", &root.transform());
    auto& particles = particlesObject.AddComponent<HarvestParticles>();
    particles.m_Root = &root.transform();
    for (PlantData* kind : kinds) {
        // Null kinds are skipped, and an empty list simply leaves HarvestParticles with no
        // emitters.
        if (!kind) continue;
        auto& emitterObject = scene.CreateGameObject("Burst " + kind->Id(), &particlesObject.transform());
        auto& emitter = emitterObject.AddComponent<engine::ParticleSystem>();
        // Neither looping nor a rate: the emitter gives off nothing by itself and waits for a
        // burst to be asked of it.
        emitter.looping = false;
        emitter.rateOverTime = 0;
        emitter.startColor = kind->Color();
        // The accent colour with alpha 0, so a particle shifts from the main colour to the accent
        // while it fades out.
        emitter.endColor = {kind->AccentColor().r, kind->AccentColor().g, kind->AccentColor().b, 0};
        particles.m_PlantEmitters.push_back(PlantSettings{kind, &emitter});
    }

    auto& steerer = root.AddComponent<Steerer>();
    steerer._controlledByPlayer = player;
    steerer._extraTurningSpeed = s.ExtraTurningSpeed;

    // Added after the collider, explosion, steerer, spawn object and particles, since it is given
    // pointers to each of them.
    auto& harvester = root.AddComponent<HarvesterMachine>();
    harvester.m_IsPlayer = player;
    harvester.m_ExplosionModel = &explosion;
    harvester.speed = s.Speed;
    harvester.m_TruckTemplate = truckTemplate;
    harvester.m_Collider = &collider;
    harvester.m_ObstacleMask = s.ObstacleMask;
    harvester.m_ScanData.BodyRadius = s.BodyRadius;
    harvester.m_ScanData.WallsScanRadius = s.WallsScanRadius;
    harvester.m_ScanData.MaxScanDistance = s.MaxScanDistance;
    harvester.m_Steerer = &steerer;
    harvester.m_SpawnCollider = &spawn;
    harvester.m_StartBigger = s.StartBigger;
    harvester._leftOverSheafSpreadDistance = s.LeftOverSheafSpreadDistance;
    harvester._reviveInvincibilityDuration = s.ReviveInvincibilityDuration;
    harvester._engineSound = s.EngineSound;
    harvester._firstTrailOffset = s.FirstTrailOffset;
    harvester._extraTrailDiscardDistance = s.ExtraTrailDiscardDistance;
    harvester._trailEndPredictionDist = s.TrailEndPredictionDist;
    harvester._extraTrailLength = s.ExtraTrailLength;
    harvester._reviveRayTestDist = s.ReviveRayTestDist;
    harvester._wallMask = s.WallMask;
    harvester.m_Rigidbody = &body;
    harvester.m_TrailAnchor = &anchor.transform();
    harvester.m_StandInModel = &model;
    harvester.m_HarvestParticles = &particles;

    auto& blinker = root.AddComponent<InvincibilityBlinker>();
    blinker._invincibilityCycles = s.BlinkCycles;
    blinker._invMinAlpha = s.BlinkMinAlpha;
    blinker._invMaxAlpha = s.BlinkMaxAlpha;
}
} // namespace

HarvesterTemplate::Settings HarvesterTemplate::Load(std::string_view path) {
    return ParseWith([path](const JsonAssetReader::ReadFields& read) {
        JsonAssetReader::ReadFile(path, "HarvesterTemplate", read);
    });
}

HarvesterTemplate::Settings HarvesterTemplate::Parse(std::string_view text, std::string_view file) {
    return ParseWith([text, file](const JsonAssetReader::ReadFields& read) {
        JsonAssetReader::ReadText(text, file, "HarvesterTemplate", read);
    });
}

void HarvesterTemplate::Build(engine::GameObject& root, const Settings& settings,
                              const engine::Prefab* truckTemplate, bool player,
                              const std::vector<PlantData*>& kinds) {
    // New materials on each call, so two harvesters built this way can be recoloured
    // independently, unlike those made from a registered template.
    BuildWith(root, settings, truckTemplate, player, kinds, MakeMaterials(settings));
}

const engine::Prefab& HarvesterTemplate::Register(const Settings& settings,
                                                  const engine::Prefab* truckTemplate, bool player,
                                                  std::vector<PlantData*> kinds) {
    // Made here and not inside the builder, so that each harvester made from the template reuses
    // the same two materials; a change to one shows on all of them.
    Materials materials = MakeMaterials(settings);
    // The builder outlives this call, so it keeps a Ref and resolves it each time it runs instead
    // of holding the bare pointer.
    engine::Ref<const engine::Prefab> trucks = truckTemplate;
    // The settings are copied into the builder, so later changes to the caller's record have no
    // effect on the template. The plant kinds are kept as plain pointers and must live as long as
    // the template does.
    return TemplateRegistry::Add(
        std::string(player ? kPlayerName : kBotName),
        [settings, trucks, player, kinds = std::move(kinds), materials](engine::GameObject& root) {
            BuildWith(root, settings, trucks.Get(), player, kinds, materials);
        });
}

} // namespace game
