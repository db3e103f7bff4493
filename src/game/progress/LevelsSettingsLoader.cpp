/*
 * Builds a LevelsSettings from JSON and checks each level as it is read. Load and Parse differ
 * only in where the text comes from: both run a fresh CatalogueReader over it, then name the
 * catalogue, hand it the plant kinds and index it. The checks depend on file order, since a
 * level's requirements are compared with what the levels before it grow.
 */
#include "game/progress/LevelsSettingsLoader.h"

#include <filesystem>
#include <set>
#include <string>

#include <fmt/format.h>

#include "game/records/JsonAssetReader.h"
#include "game/records/PlantData.h"
#include "game/records/PlantDataLoader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "LevelsSettingsLoader";
// Far above the game's own catalogue (12 levels, up to 11 bots, a few kinds each).
constexpr std::size_t kMaxLevels = 1000;
constexpr int kMaxBots = 64;
constexpr std::size_t kMaxKinds = 64;
// With at most 64 kinds a level, the sum stays at or below 64,000,000, well inside a 32-bit int.
constexpr int kMaxChance = 1000000; // chances add up in an int

// Good for one catalogue only: the ids, grown kinds and level index build up from level to level,
// so a second Read would take repeated ids for duplicates. It holds the plant list by reference,
// so that list must outlive it.
class CatalogueReader {
public:
    explicit CatalogueReader(const std::vector<std::shared_ptr<PlantData>>& plants) : _plants(plants) {}

    void Read(JsonAssetReader& r, LevelsSettings& s) {
        r.Require("levels");
        r.ReadObjects("levels", kMaxLevels,
                      [this, &s](JsonAssetReader& e) { s.levels.push_back(ReadLevel(e)); });
        if (s.levels.empty()) r.Fail("levels", "lists no level");
    }

private:
    // Resolves the entry's plant id to the first kind with that id, skipping null entries. Nothing
    // is returned after Fail, so this relies on Fail throwing. The raw pointer stays valid because
    // the finished catalogue shares ownership of the kinds.
    PlantData* Kind(JsonAssetReader& e) {
        std::string id;
        e.Require("PlantData");
        e.Read("PlantData", id);
        for (const auto& p : _plants)
            if (p && p->Id() == id) return p.get();
        e.Fail("PlantData", fmt::format("no plant kind has the id \"{}\"", id));
    }

    LevelData ReadLevel(JsonAssetReader& e) {
        LevelData level;
        e.Require("LevelId");
        e.Read("LevelId", level.LevelId);
        if (level.LevelId.empty()) e.Fail("LevelId", "must not be empty");
        // The insert both records the id and reports whether it was new.
        if (!_ids.insert(level.LevelId).second)
            e.Fail("LevelId", fmt::format("\"{}\" is the id of an earlier level", level.LevelId));

        e.Require("levelWorldTemplate");
        e.Read("levelWorldTemplate", level.levelWorldTemplate);
        if (level.levelWorldTemplate.empty()) e.Fail("levelWorldTemplate", "must name the level's world");

        e.Require("botsCount");
        e.Read("botsCount", level.botsCount);
        if (level.botsCount < 0) e.Fail("botsCount", "must not be negative");
        e.CheckAtMost("botsCount", level.botsCount, kMaxBots, "botsCount");

        e.Require("levelPlants");
        e.ReadObjects("levelPlants", kMaxKinds, [this, &level](JsonAssetReader& p) {
            LevelPlantInfo info;
            info.PlantData = Kind(p);
            p.Require("chance");
            p.Read("chance", info.chance);
            if (info.chance < 0) p.Fail("chance", "must not be negative");
            p.CheckAtMost("chance", info.chance, kMaxChance, "chance");
            level.levelPlants.push_back(info);
        });
        if (level.levelPlants.empty()) e.Fail("levelPlants", "a level needs at least one plant kind");

        // Must be taken before the index goes up at the end of this method.
        bool first = _levelIndex == 0;
        // The key is not required, so the first level can leave it out. If the first level does
        // list a requirement, it is refused, because no kind has grown yet.
        e.ReadObjects("unlockPlants", kMaxKinds, [this, &level](JsonAssetReader& p) {
            UnlockPlantInfo info;
            info.PlantData = Kind(p);
            // Requirements are harvested on the levels before this one.
            if (!_grownEarlier.count(info.PlantData))
                p.Fail("PlantData", fmt::format("\"{}\" grows on no earlier level, so it cannot be harvested "
                                                "to unlock this one",
                                                info.PlantData->Id()));
            p.Require("count");
            p.Read("count", info.count);
            // A count of 0 would be a requirement that asks for nothing.
            if (info.count <= 0) p.Fail("count", "must be above 0");
            level.unlockPlants.push_back(info);
        });
        if (!first && level.unlockPlants.empty())
            e.Fail("unlockPlants",
                   "a level after the first needs unlock requirements, or it can never be unlocked");

        e.Read("SkinGroupToUnlock", level._skinGroupToUnlock);

        // Has to follow the reading of levelPlants and come before the check of ChancesSum, which
        // is also the upper end of the draw in GetLevelRandomPlant.
        level.RefreshSummaries();
        if (level.ChancesSum <= 0) e.Fail("levelPlants", "the chances add up to 0");
        // Added only after this level's requirements were checked, so its own kinds do not count
        // for it: a kind that first grows on level 3 can be required from level 4 on.
        for (const auto& p : level.levelPlants) _grownEarlier.insert(p.PlantData);
        ++_levelIndex;
        return level;
    }

    const std::vector<std::shared_ptr<PlantData>>& _plants;
    std::set<std::string> _ids;
    // Compared by address, which works because Kind returns pointers from the one shared list.
    std::set<const PlantData*> _grownEarlier;
    int _levelIndex = 0;
};

// File name without directory and extension: "levels/levels.json" gives "levels".
std::string Stem(std::string_view file) {
    return std::filesystem::path(file).stem().string();
}
} // namespace

std::shared_ptr<LevelsSettings>
LevelsSettingsLoader::Load(const std::vector<std::shared_ptr<PlantData>>& plants, std::string_view path) {
    auto settings = std::make_shared<LevelsSettings>();
    CatalogueReader reader(plants);
    std::string file =
        JsonAssetReader::ReadFile(path, kOwner, [&](JsonAssetReader& r) { reader.Read(r, *settings); });
    settings->SetName(Stem(file));
    // The levels hold raw pointers to these kinds; storing the shared pointers ties their lifetime
    // to the catalogue.
    settings->SetPlantKinds(plants);
    // Init works once only, so it must wait until the levels are read; earlier, it would index an
    // empty list for good.
    settings->Init();
    return settings;
}

std::shared_ptr<LevelsSettings> LevelsSettingsLoader::LoadWithPlants(std::string_view path) {
    return Load(PlantDataLoader::LoadAll(), path);
}

std::shared_ptr<LevelsSettings>
LevelsSettingsLoader::Parse(std::string_view text, std::string_view file,
                            const std::vector<std::shared_ptr<PlantData>>& plants) {
    auto settings = std::make_shared<LevelsSettings>();
    CatalogueReader reader(plants);
    // The name comes from the caller's file argument here, as there is no file to open.
    JsonAssetReader::ReadText(text, file, kOwner, [&](JsonAssetReader& r) { reader.Read(r, *settings); });
    settings->SetName(Stem(file));
    settings->SetPlantKinds(plants);
    settings->Init();
    return settings;
}

} // namespace game
