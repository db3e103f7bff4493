/*
 * Reads the rows that map older level numbers to level ids, refusing bad ones at load time so that
 * they do not surface during a save migration. Load and Parse differ only in where the text comes
 * from; both use ReadTable and name the table after its file.
 */
#include "game/progress/LevelAdjustmentTableLoader.h"

#include <filesystem>
#include <set>
#include <string>

#include <fmt/format.h>

#include "game/progress/LevelsSettings.h"
#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "LevelAdjustmentTableLoader";

void ReadTable(JsonAssetReader& r, LevelAdjustmentTable& table, LevelsSettings* catalogue) {
    std::set<int> seen;
    r.Require("AdjustData");
    r.ReadObjects("AdjustData", [&](JsonAssetReader& e) {
        AdjustData row;
        e.Require("From");
        e.Read("From", row.From);
        if (row.From < 1) e.Fail("From", "older level numbers start at 1");
        // The table itself would let a later row replace an earlier one; here a repeated number
        // counts as an authoring mistake.
        if (!seen.insert(row.From).second)
            e.Fail("From", fmt::format("level {} has an earlier row", row.From));
        e.Require("To");
        e.Read("To", row.To);
        if (row.To.empty()) e.Fail("To", "must name a level id");
        // Without a catalogue this check is skipped, so an unknown id can get through.
        if (catalogue && !catalogue->GetLevelData(row.To))
            e.Fail("To", fmt::format("\"{}\" is not a level of the catalogue", row.To));
        // Moves the row out, so it has to come after the checks that use row.To.
        table._data.push_back(std::move(row));
    });
}

std::string Stem(std::string_view file) {
    return std::filesystem::path(file).stem().string();
}
} // namespace

std::shared_ptr<LevelAdjustmentTable> LevelAdjustmentTableLoader::Load(LevelsSettings* catalogue,
                                                                       std::string_view path) {
    auto table = std::make_shared<LevelAdjustmentTable>();
    std::string file =
        JsonAssetReader::ReadFile(path, kOwner, [&](JsonAssetReader& r) { ReadTable(r, *table, catalogue); });
    table->SetName(Stem(file));
    return table;
}

std::shared_ptr<LevelAdjustmentTable>
LevelAdjustmentTableLoader::Parse(std::string_view text, std::string_view file, LevelsSettings* catalogue) {
    auto table = std::make_shared<LevelAdjustmentTable>();
    JsonAssetReader::ReadText(text, file, kOwner,
                              [&](JsonAssetReader& r) { ReadTable(r, *table, catalogue); });
    table->SetName(Stem(file));
    return table;
}

} // namespace game
