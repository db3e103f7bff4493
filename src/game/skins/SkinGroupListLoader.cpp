/*
 * Turns the catalogue's JSON into a SkinGroupList and checks the rules the selection code leans
 * on. Load and Parse differ only in where the text comes from; both run ReadCatalogue, which goes
 * through ReadGroup to ReadSkin and passes one Catalogue along. That record carries what has to be
 * compared across groups: the ids already taken and the number of skins per group. The default
 * group is resolved last, by id, among the groups just added.
 */
#include "game/skins/SkinGroupListLoader.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include <fmt/format.h>

#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "SkinGroupListLoader";
// A random pick must be able to differ from the current variant.
constexpr int kMinSkinsPerGroup = 2;

void ReadColor(JsonAssetReader& r, std::string_view key, engine::Color& out) {
    // The reader leaves an absent key's value alone: a lone NaN left here means "not written".
    std::vector<float> v{std::numeric_limits<float>::quiet_NaN()};
    r.Read(key, v);
    if (v.size() == 1 && std::isnan(v[0])) return;
    // Only the untouched marker returned above, so [0.5] and an empty array both fail here. [1, 0,
    // 0] passes and gets alpha 1.
    if (v.size() != 3 && v.size() != 4) r.Fail(key, "expected [r, g, b] or [r, g, b, a]");
    for (float c : v)
        if (c < 0 || c > 1) r.Fail(key, "colour components must lie in 0..1");
    out = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

void RequireText(JsonAssetReader& r, std::string_view key, std::string& out) {
    r.Require(key);
    r.Read(key, out);
    if (out.empty()) r.Fail(key, "must not be empty");
}

// State of a single load. Skin ids are collected over the whole file, so two groups cannot share
// one either; skinsPerGroup stays -1 until the first group has been read.
struct Catalogue {
    std::shared_ptr<SkinGroupList> list = std::make_shared<SkinGroupList>();
    std::set<std::string, std::less<>> groupIds;
    std::set<std::string, std::less<>> skinIds;
    int skinsPerGroup = -1;
};

void ReadSkin(JsonAssetReader& e, Catalogue& c, SkinGroup& group) {
    std::string id;
    RequireText(e, "Id", id);
    if (!c.skinIds.insert(id).second) e.Fail("Id", fmt::format("skin id \"{}\" is used twice", id));
    auto skin = std::make_unique<SkinData>(id);
    RequireText(e, "ModelTemplate", skin->ModelTemplate);
    // Optional: without the key the skin keeps the white of SkinData. Gradient entries below must
    // name their colour.
    ReadColor(e, "Color", skin->Color);
    e.ReadObjects("DestructionParticlesGradient", [&skin](JsonAssetReader& k) {
        k.Require("Color");
        engine::Color color;
        ReadColor(k, "Color", color);
        skin->DestructionParticlesGradient.push_back(color);
    });
    e.Read("HasWheels", skin->HasWheels);
    group.AddSkin(std::move(skin));
}

void ReadGroup(JsonAssetReader& e, Catalogue& c) {
    std::string id;
    RequireText(e, "Id", id);
    // SkinGroupList would let the later of two equal ids win the lookup while both stayed in the
    // list, so a duplicate is refused before it gets there.
    if (!c.groupIds.insert(id).second) e.Fail("Id", fmt::format("skin group id \"{}\" is used twice", id));
    auto group = std::make_unique<SkinGroup>(id);
    RequireText(e, "SkinNameKey", group->SkinNameKey);
    e.Read("HasBoost", group->HasBoost);
    // Boost stays null unless this object is read, which the HasBoost check below relies on. A
    // Boost with HasBoost false is accepted.
    e.ReadObject("Boost", [&group](JsonAssetReader& b) {
        auto boost = std::make_shared<BoostData>();
        RequireText(b, "DescriptionKey", boost->DescriptionKey);
        b.Read("Percentage", boost->Percentage);
        if (boost->Percentage < 0 || boost->Percentage > 1) b.Fail("Percentage", "must lie in 0..1");
        group->Boost = std::move(boost);
    });
    // The screens read Boost whenever HasBoost says so.
    if (group->HasBoost && !group->Boost) e.Fail("HasBoost", "is true, but the group has no Boost");
    e.Require("Skins");
    e.ReadObjects("Skins", [&](JsonAssetReader& s) { ReadSkin(s, c, *group); });
    int count = group->TotalCount();
    if (count < kMinSkinsPerGroup)
        e.Fail("Skins", fmt::format("holds {} skins; a group needs at least {}", count, kMinSkinsPerGroup));
    // Index i must mean the same variant in every group.
    if (c.skinsPerGroup >= 0 && count != c.skinsPerGroup)
        e.Fail("Skins", fmt::format("holds {} skins, the first group {}; every group needs the same number",
                                    count, c.skinsPerGroup));
    // The first group sets the number and later ones can only repeat it: after a group of 3, a
    // group of 4 has already failed above.
    c.skinsPerGroup = count;
    c.list->AddGroup(std::move(group));
}

void ReadCatalogue(JsonAssetReader& r, Catalogue& c) {
    r.Require("AllGroups");
    r.ReadObjects("AllGroups", [&c](JsonAssetReader& e) { ReadGroup(e, c); });
    if (c.list->AllGroups().empty()) r.Fail("AllGroups", "holds no skin group");
    std::string defaultId;
    RequireText(r, "DefaultSkinGroup", defaultId);
    // Looked up after all groups are in, so the default may stand anywhere in the list. The
    // pointer refers to a group the list itself owns.
    c.list->DefaultSkinGroup = c.list->GetGroupById(defaultId);
    if (!c.list->DefaultSkinGroup)
        r.Fail("DefaultSkinGroup", fmt::format("names no group of AllGroups (\"{}\")", defaultId));
}
} // namespace

std::shared_ptr<SkinGroupList> SkinGroupListLoader::Load(std::string_view path) {
    Catalogue c;
    std::string file =
        JsonAssetReader::ReadFile(path, kOwner, [&c](JsonAssetReader& r) { ReadCatalogue(r, c); });
    // The catalogue is named after the file without folder or extension: "skins/skin_groups.json"
    // gives "skin_groups".
    c.list->SetName(std::filesystem::path(file).stem().string());
    return c.list;
}

std::shared_ptr<SkinGroupList> SkinGroupListLoader::Parse(std::string_view text, std::string_view file) {
    Catalogue c;
    JsonAssetReader::ReadText(text, file, kOwner, [&c](JsonAssetReader& r) { ReadCatalogue(r, c); });
    c.list->SetName(std::filesystem::path(file).stem().string());
    return c.list;
}

} // namespace game
