/*
 * Turns plant JSON into PlantData objects and refuses values outside the ranges checked here.
 * ReadPlant reads and checks the fields for both ways in: Load gives it a file and a new object,
 * Parse a text and a copy of the caller's object. Both then take the name from the file stem, so
 * the name and the Id key are set separately and may differ. LoadAll lists a directory, calls Load
 * for each file in sorted order and checks the one rule that spans files, unique ids.
 */
#include "game/records/PlantDataLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/core/Resources.h"
#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "PlantDataLoader";

// Require deals with a missing key; the check after Read catches a key that is present but holds
// an empty string.
void ReadName(JsonAssetReader& r, std::string_view key, std::string& out) {
    r.Require(key);
    r.Read(key, out);
    if (out.empty()) r.Fail(key, "must not be empty");
}

void ReadPlant(JsonAssetReader& r, PlantData& p) {
    ReadName(r, "Id", p._id);
    r.Read("DisplayName", p._displayName);
    r.ReadColor("Color", p._color);
    r.ReadColor("AccentColor", p._accentColor);
    ReadName(r, "PlantTileTemplate", p._plantTileTemplate);
    r.Read("CanBeInclined", p._canBeInclined);
    r.Require("PlantCost");
    r.Read("PlantCost", p._plantCost);
    if (p._plantCost <= 0) r.Fail("PlantCost", "a plant must be worth something (above 0)");
    r.Read("UIIcon", p._uiIcon);
    std::vector<PlantTemplate> templates;
    r.ReadObjects("PlantTemplates", [&templates](JsonAssetReader& e) {
        PlantTemplate t;
        ReadName(e, "plantTemplate", t.plantTemplate);
        // An omitted chance stays 0, and the total need not be 100: with chances 30 and 20, a draw
        // of 60 passes both sums and PlantTemplateFor falls back to the first template.
        e.Read("chance", t.chance);
        if (t.chance < 0) e.Fail("chance", "must not be negative");
        templates.push_back(std::move(t));
    });
    // A kind without a plant template cannot fill a tile.
    if (templates.empty()) r.Fail("PlantTemplates", "needs at least one plant template");
    p._plantTemplates = std::move(templates);
    std::vector<PlantModifier> modifiers;
    r.ReadObjects("PlantModifiers", [&modifiers](JsonAssetReader& e) {
        PlantModifier m;
        e.ReadEnum("plantModifierType", m.plantModifierType, {{"Rotate", 0}, {"Scale", 1}});
        e.Read("valueFrom", m.valueFrom);
        e.Read("valueTo", m.valueTo);
        // Equal bounds are accepted and give a fixed amount.
        if (m.valueTo < m.valueFrom) e.Fail("valueTo", "is below valueFrom");
        modifiers.push_back(m);
    });
    // Assigned even when the key is absent, so parsing over a filled kind without PlantModifiers
    // empties its list instead of keeping the old one.
    p._plantModifiers = std::move(modifiers);
    ReadName(r, "SheafTemplate", p._sheafTemplate);
    ReadName(r, "CartProp", p._cartProp);
    r.Read("GatherSound", p._gatherSound);
    r.Read("PlantParticleQuantity", p._plantParticleQuantity);
    if (p._plantParticleQuantity < 0) r.Fail("PlantParticleQuantity", "must not be negative");
    // Emitted for every plant gathered; the game's own kinds emit one or two.
    constexpr int kMaxParticles = 100;
    r.CheckAtMost("PlantParticleQuantity", p._plantParticleQuantity, kMaxParticles, "PlantParticleQuantity");
    r.Read("SheafParticleQuantity", p._sheafParticleQuantity);
    if (p._sheafParticleQuantity < 0) r.Fail("SheafParticleQuantity", "must not be negative");
    r.CheckAtMost("SheafParticleQuantity", p._sheafParticleQuantity, kMaxParticles, "SheafParticleQuantity");
}

std::string Stem(std::string_view file) {
    return std::filesystem::path(file).stem().string();
}
} // namespace

void PlantDataLoader::Parse(std::string_view text, std::string_view file, PlantData& into) {
    // ReadPlant writes fields as it goes and can throw halfway; working on a copy keeps those
    // partial writes away from the caller's object.
    PlantData staged = into;
    JsonAssetReader::ReadText(text, file, kOwner, [&staged](JsonAssetReader& r) { ReadPlant(r, staged); });
    staged.SetName(Stem(file));
    into = std::move(staged);
}

std::shared_ptr<PlantData> PlantDataLoader::Load(std::string_view path) {
    // No staging is needed here: if reading throws, the new object is simply dropped.
    auto plant = std::make_shared<PlantData>();
    std::string file =
        JsonAssetReader::ReadFile(path, kOwner, [&plant](JsonAssetReader& r) { ReadPlant(r, *plant); });
    plant->SetName(Stem(file));
    return plant;
}

std::vector<std::shared_ptr<PlantData>> PlantDataLoader::LoadAll(std::string_view directory) {
    std::filesystem::path dir = engine::Resources::Root() / std::filesystem::path(directory);
    // With an error code, is_directory returns false instead of throwing, so a path that cannot be
    // examined ends in the same AssetError as a missing one.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw engine::AssetError(fmt::format("{}: directory not found", dir.string()));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().filename().string());
    if (ec) throw engine::AssetError(fmt::format("{}: cannot be listed: {}", dir.string(), ec.message()));
    // Directory iteration order is unspecified; sorting makes the result and the file blamed for a
    // duplicate id the same on every machine.
    std::sort(names.begin(), names.end());
    if (names.empty())
        throw engine::AssetError(fmt::format("{}: holds no plant kind (*.json)", dir.string()));

    std::vector<std::shared_ptr<PlantData>> plants;
    std::map<std::string, std::string> fileOfId;
    for (const auto& name : names) {
        // Stays relative to the resource root, unlike dir, which already includes it.
        std::string path = std::string(directory) + "/" + name;
        auto plant = Load(path);
        // try_emplace keeps the existing entry on a clash, so it->second still names the earlier
        // file: if a.json and b.json share an id, the error is raised for b.json and points back
        // to a.json.
        auto [it, added] = fileOfId.try_emplace(plant->Id(), path);
        if (!added)
            throw engine::AssetError(fmt::format("{}: /Id: \"{}\" is already the id of {}",
                                                 (dir / name).string(), plant->Id(), it->second));
        plants.push_back(std::move(plant));
    }
    return plants;
}

} // namespace game
