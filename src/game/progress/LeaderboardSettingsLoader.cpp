/*
 * Fills a LeaderboardSettings from JSON and checks the authored numbers as they are read. Load
 * takes a resource path and Parse a text in memory; both run the same ReadSettings and name the
 * asset after its file. LoadInto starts from the path held by the game settings and stores the
 * result there, adding to a load error which settings named the file.
 */
#include "game/progress/LeaderboardSettingsLoader.h"

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/core/Resources.h"
#include "game/records/GameSettings.h"
#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "LeaderboardSettingsLoader";

void ReadSettings(JsonAssetReader& r, LeaderboardSettings& s) {
    r.Read("PreviousVersionRndScore", s._previousVersionRndScore);
    if (s._previousVersionRndScore < 0) r.Fail("PreviousVersionRndScore", "must not be negative");

    r.Require("PreviousUsersData");
    // Collected over all bands, since any one of them may hold score 0; it can only be judged once
    // the whole list is read.
    bool holdsZero = false;
    r.ReadObjects("PreviousUsersData", [&](JsonAssetReader& e) {
        LeaderboardVersionData v;
        e.Require("MinScore");
        e.Read("MinScore", v.MinScore);
        e.Require("MaxScore");
        e.Read("MaxScore", v.MaxScore);
        if (v.MaxScore <= v.MinScore) e.Fail("MaxScore", "must be above MinScore (it is excluded)");
        e.Require("PositionResult");
        e.Read("PositionResult", v.PositionResult);
        if (v.PositionResult < 1) e.Fail("PositionResult", "places start at 1");
        e.Read("PositionRng", v.PositionRng);
        // Added as long long so that two large ints cannot overflow. A base place of 50 with a
        // spread of -49 reaches place 1 and passes; -50 reaches 0 and fails.
        if (static_cast<long long>(v.PositionResult) + v.PositionRng < 1)
            e.Fail("PositionRng", "the spread reaches below place 1");
        // The same half-open test as in GetVersionDataForScore: 0 to 100 holds score 0, -10 to 0
        // does not.
        holdsZero = holdsZero || (v.MinScore <= 0 && 0 < v.MaxScore);
        // File order is kept, and it decides which band is found first.
        s._previousUsersData.push_back(v);
    });
    if (s._previousUsersData.empty()) r.Fail("PreviousUsersData", "needs at least one score band");
    if (!holdsZero) r.Fail("PreviousUsersData", "no band holds score 0, where new players start");

    r.Require("RatingProgression");
    r.ReadObjects("RatingProgression", [&](JsonAssetReader& e) {
        LeaderboardProgressionData p;
        e.Require("MaxSheaves");
        e.Read("MaxSheaves", p.MaxSheaves);
        if (p.MaxSheaves < 0) e.Fail("MaxSheaves", "must not be negative");
        e.Require("PositionMin");
        e.Read("PositionMin", p.PositionMin);
        if (p.PositionMin < 1) e.Fail("PositionMin", "places start at 1");
        e.Require("PositionMax");
        e.Read("PositionMax", p.PositionMax);
        if (p.PositionMax <= p.PositionMin)
            e.Fail("PositionMax", "must be above PositionMin (it is excluded)");
        e.Require("StepMin");
        e.Read("StepMin", p.StepMin);
        if (p.StepMin < 0) e.Fail("StepMin", "must not be negative");
        e.Require("StepMax");
        e.Read("StepMax", p.StepMax);
        // Equal bounds pass here, unlike the place range above, so code that draws a step has to
        // accept StepMin equal to StepMax.
        if (p.StepMax < p.StepMin) e.Fail("StepMax", "must not be below StepMin");
        s._ratingProgression.push_back(p);
    });
    if (s._ratingProgression.empty()) r.Fail("RatingProgression", "needs at least one place band");
}

// Strips folders and extension: "leaderboard/leaderboard_settings.json" gives
// "leaderboard_settings".
std::string Stem(std::string_view file) {
    return std::filesystem::path(file).stem().string();
}
} // namespace

std::shared_ptr<LeaderboardSettings> LeaderboardSettingsLoader::Load(std::string_view path) {
    auto settings = std::make_shared<LeaderboardSettings>();
    std::string file =
        JsonAssetReader::ReadFile(path, kOwner, [&](JsonAssetReader& r) { ReadSettings(r, *settings); });
    // Uses the file name that ReadFile returns, so the name can be set only after reading.
    settings->SetName(Stem(file));
    return settings;
}

std::shared_ptr<LeaderboardSettings> LeaderboardSettingsLoader::Parse(std::string_view text,
                                                                      std::string_view file) {
    auto settings = std::make_shared<LeaderboardSettings>();
    JsonAssetReader::ReadText(text, file, kOwner, [&](JsonAssetReader& r) { ReadSettings(r, *settings); });
    settings->SetName(Stem(file));
    return settings;
}

void LeaderboardSettingsLoader::LoadInto(GameSettings& settings) {
    try {
        // Load finishes before the setter is called, so a failed load leaves the settings with
        // what they had.
        settings.SetLeaderboardSettings(Load(settings.LeaderboardSettingsPath()));
    } catch (const engine::AssetError& e) {
        // The file was named by the settings: say where, as a reader fixes it there.
        throw engine::AssetError(fmt::format("{} (named by the settings \"{}\", /LeaderboardSettings)",
                                             e.what(), settings.name()));
    }
}

} // namespace game
