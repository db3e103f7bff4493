/*
 * Turns a JSON settings file into a truck prefab. Load and Parse both go through ReadSettings,
 * which fills a Settings and rejects bad values. Build and Register both end in BuildWith, which
 * creates the collider, the child objects and the TruckTrail and wires them together. They differ
 * in the materials: Build makes a set for its one truck, while Register makes one set that every
 * truck from the prefab shares.
 */
#include "game/content/TruckTemplate.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/HarvesterAssetFields.h"
#include "game/field/TemplateRegistry.h"
#include "game/harvester/TruckTrail.h"
#include "game/records/Constants.h"
#include "game/records/GameLayers.h"
#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
// Reads into a Settings that already holds the defaults of its struct. Checks sit right after the
// value they concern, so the error names that field.
void ReadSettings(JsonAssetReader& r, TruckTemplate::Settings& s) {
    r.Read("TruckLength", s.TruckLength);
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(s.TruckLength > 0)) r.Fail("TruckLength", "must be positive");
    HarvesterAssetFields::ReadBox(r, "Collider", s.ColliderCenter, s.ColliderSize);
    HarvesterAssetFields::ReadBox(r, "Model", s.ModelCenter, s.ModelSize);
    r.ReadColor("ModelColor", s.ModelColor);
    HarvesterAssetFields::ReadVector3(r, "CargoPoint", s.CargoPoint);
    HarvesterAssetFields::ReadVector3(r, "SheafSpawnPoint", s.SheafSpawnPoint);
    HarvesterAssetFields::ReadVector3(r, "EndConnection", s.EndConnection);
    r.Read("ScaleDuration", s.ScaleDuration);
    // Zero passes here, as it does for the punch duration; only negative times are refused.
    if (s.ScaleDuration < 0) r.Fail("ScaleDuration", "must not be negative");
    HarvesterAssetFields::ReadEase(r, "ScaleCurve", s.ScaleCurve);
    r.ReadObject("Punch", [&s](JsonAssetReader& p) {
        p.Read("Duration", s.Punch.Duration);
        p.Read("Elasticity", s.Punch.Elasticity);
        p.Read("Vibratto", s.Punch.Vibratto);
        p.Read("ToScale", s.Punch.ToScale);
        if (s.Punch.Duration < 0) p.Fail("Duration", "must not be negative");
    });
}

// The three looks of a truck, held by shared pointers so that many trucks can use the same set.
struct Materials {
    std::shared_ptr<engine::Material> opaque, transparent, transparentColor;
};

// Both see-through materials have alpha 0.5; one is white and the other keeps the model's colour.
// The alpha is set on a copy, so the opaque material keeps the alpha from the settings.
Materials MakeMaterials(const TruckTemplate::Settings& s) {
    engine::Color seeThrough = s.ModelColor;
    seeThrough.a = 0.5f;
    return {
        engine::Material::Create(engine::ShaderKind::LitOpaque, s.ModelColor, "Truck"),
        engine::Material::Create(engine::ShaderKind::LitTransparent, {1, 1, 1, 0.5f}, "TruckTransparent"),
        engine::Material::Create(engine::ShaderKind::LitTransparent, seeThrough, "TruckTransparentColor")};
}

void BuildWith(engine::GameObject& root, const TruckTemplate::Settings& s,
               const std::vector<PlantData*>& kinds, const Materials& materials) {
    root.SetLayer(GameLayers::Layer(GameLayers::Truck));
    root.SetTag(std::string(Constants::TRUCK_TAG));
    engine::Scene& scene = root.scene();

    auto& collider = root.AddComponent<engine::BoxCollider>();
    collider.SetCenter(s.ColliderCenter);
    collider.SetSize(s.ColliderSize);
    collider.SetIsTrigger(true);
    // Only harvesters run into trucks, and nothing bounces off them: no need for Bullet.
    collider.SetMovingGrid(true);

    // Model stays at scale 1 for the animations to scale, while Body below it carries the box's
    // own offset and size. With the defaults the unit cube shows from y 0 to 1.4.
    auto& model = scene.CreateGameObject("Model", &root.transform());
    auto& body = scene.CreateGameObject("Body", &model.transform());
    body.transform().SetLocalPosition(s.ModelCenter);
    body.transform().SetLocalScale(s.ModelSize);
    auto& renderer = body.AddComponent<engine::MeshRenderer>(engine::Mesh::Cube(1), materials.opaque);

    // Cargo hangs under Model, so it grows and punches with the truck, but beside Body, so it
    // isn't stretched by the box's uneven size.
    auto& cargo = scene.CreateGameObject("Cargo", &model.transform());
    cargo.transform().SetLocalPosition(s.CargoPoint);
    // The sheaf point and the end connection hang under the root, so scaling the model doesn't
    // move them.
    auto& sheafPoint = scene.CreateGameObject("SheafPoint", &root.transform());
    sheafPoint.transform().SetLocalPosition(s.SheafSpawnPoint);
    auto& end = scene.CreateGameObject("EndConnection", &root.transform());
    end.transform().SetLocalPosition(s.EndConnection);

    auto& truck = root.AddComponent<TruckTrail>();
    truck.m_TruckCollider = &collider;
    truck.m_TruckModel = &model.transform();
    truck.m_Colorables = {&renderer};
    truck._renderers = {&renderer};
    // Pairs the renderer with its opaque material. VisualDressing also walks this list to find the
    // box it replaces with the real model.
    truck._initialRenderData = {RenderData{&renderer, materials.opaque, true}};
    truck._transparentMat = materials.transparent;
    truck._transparentColorMat = materials.transparentColor;
    truck._sheafSpawnPoint = &sheafPoint.transform();
    truck.endConnection = &end.transform();
    truck._truckLength = s.TruckLength;
    truck._scaleDuration = s.ScaleDuration;
    truck._scaleCurve = s.ScaleCurve;
    truck.m_AnimData = s.Punch;
    // Null kinds are skipped. The kinds that remain all share the one cargo point.
    for (PlantData* kind : kinds)
        if (kind) truck.m_CropsData.push_back(HarvestData{kind, &cargo.transform()});
}

} // namespace

TruckTemplate::Settings TruckTemplate::Load(std::string_view path) {
    Settings s;
    JsonAssetReader::ReadFile(path, "TruckTemplate", [&s](JsonAssetReader& r) { ReadSettings(r, s); });
    return s;
}

TruckTemplate::Settings TruckTemplate::Parse(std::string_view text, std::string_view file) {
    Settings s;
    JsonAssetReader::ReadText(text, file, "TruckTemplate", [&s](JsonAssetReader& r) { ReadSettings(r, s); });
    return s;
}

void TruckTemplate::Build(engine::GameObject& root, const Settings& settings,
                          const std::vector<PlantData*>& kinds) {
    BuildWith(root, settings, kinds, MakeMaterials(settings));
}

// The prefab's function keeps its own copies of the settings, the kinds and the material pointers,
// so the caller's may go away. The PlantData objects are held by plain pointer and must live as
// long as trucks are made from the prefab.
const engine::Prefab& TruckTemplate::Register(const Settings& settings, std::vector<PlantData*> kinds) {
    Materials materials = MakeMaterials(settings);
    return TemplateRegistry::Add(std::string(kName),
                                 [settings, kinds = std::move(kinds), materials](engine::GameObject& root) {
                                     BuildWith(root, settings, kinds, materials);
                                 });
}

} // namespace game
