// The whole game played from outside, as a person would: tests/sessions/whole_game.script from a fresh
// save through the menu, a match, the result, the plants flying home, the next field and its gift,
// the skin screen, settings and the exit popup; then the same save again. It checks what each shot
// saw (state, screen, what is open) and the save record, not pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "CroplineProcess.h"
#include "TestTempDir.h"
#include "engine/prefs/PrefsRecord.h"

using namespace cropline_process;

namespace {

// What each shot saw, by its file name.
std::map<std::string, nlohmann::json> Shots(const std::string& out) {
    std::map<std::string, nlohmann::json> shots;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that is not JSON gives a discarded value, which is no
        // object, so ordinary output between the shot lines is skipped. If a name appears twice,
        // the later line wins.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("shot")) shots[j["shot"].get<std::string>()] = j;
    }
    return shots;
}

// Reads the save in layers: Unwrap takes the stored text out of prefs.json, and that text is JSON
// whose "gamedata" is a string holding JSON again, hence the two parses. If unwrapping fails, the
// reason is returned as an object, so it shows in the failure message that prints the record.
nlohmann::json Record(const fs::path& data) {
    std::string_view stored;
    std::string why;
    // Kept in a named local because stored is only a view and owns no text.
    const std::string file = Slurp(data / "prefs.json");
    if (!engine::PrefsRecord::Unwrap(file, stored, why)) return {{"unreadable", why}};
    return nlohmann::json::parse(nlohmann::json::parse(stored)["gamedata"].get<std::string>());
}

} // namespace

TEST(WholeGameSessionTest, AFreshSaveOpensTheSecondFieldChangesSkinAndSoundQuitsAndStartsThereAgain) {
    testkit::TempDir dir("cropline-whole-game");
    // The sessions lie beside the assets: /src/assets leads to /src/tests/sessions.
    const fs::path sessions = fs::path(CROPLINE_ASSETS_DIR).parent_path() / "tests" / "sessions";
    // A short round, and the second field asking a truckload's worth a short match brings.
    const fs::path assets = dir.path() / "assets";
    // The edits below go into a copy, so the real assets stay as they are for other tests.
    CopyAssets(assets);
    auto edit = [&](const char* file, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json doc = nlohmann::json::parse(Slurp(assets / file));
        change(doc);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game starts.
        std::ofstream(assets / file, std::ios::trunc) << doc.dump();
    };
    edit("config/game_config.json", [](nlohmann::json& c) { c["RoundTime"] = 30; });
    edit("levels/levels.json", [](nlohmann::json& l) {
        // Index 1 is the second field. The whole list is replaced, leaving three wheat as the only
        // price.
        l["levels"][1]["unlockPlants"] = nlohmann::json::array({{{"PlantData", "wheat"}, {"count", 3}}});
    });
    for (const char* script : {"whole_game.script", "whole_game_again.script"})
        fs::copy_file(sessions / script, dir.path() / script);
    // Nothing creates this directory beforehand, which makes the first run a new player's. Both
    // runs get the same path through common, so the second finds what the first saved.
    const fs::path data = dir.path() / "data";
    const std::string common = " --seed 1 --assets " + assets.string() + " --data-dir " + data.string();
    // A run that hangs is ended after 600 seconds, and killed five seconds later if it ignores
    // that. Its exit code is then not 0, so the assertion on it fails.
    const std::string prefix = "SDL_VIDEODRIVER=offscreen timeout -k 5 600 ";

    ProcessResult first = Cropline("--script " + (dir.path() / "whole_game.script").string() +
                                       " --screenshot " + (dir.path() / "end.png").string() + common,
                                   prefix);
    // Stops the test here, since the shots and the record mean little after a failed run.
    ASSERT_EQ(ExitCode(first), 0) << first.err;
    auto shots = Shots(first.out);
    // A missing shot is reported with the whole output and read as an empty object. The object is
    // static because a reference to it leaves the lambda.
    auto saw = [&](const char* shot) -> const nlohmann::json& {
        static const nlohmann::json none = nlohmann::json::object();
        auto it = shots.find(shot);
        EXPECT_NE(it, shots.end()) << shot << " was not taken\n" << first.out;
        return it == shots.end() ? none : it->second;
    };
    // An absent key reads as an empty string, so it fails the comparison instead of throwing.
    const auto in = [](const nlohmann::json& j, const char* key) { return j.value(key, std::string()); };
    EXPECT_EQ(in(saw("01_menu.png"), "screen"), "MainMenuScreen");
    EXPECT_EQ(saw("01_menu.png").value("field", 0), 1);
    EXPECT_EQ(in(saw("02_match.png"), "state"), "GamePlay");
    EXPECT_TRUE(saw("03_result_climb.png").contains("result")) << saw("03_result_climb.png");
    EXPECT_EQ(in(saw("04_icons_flying.png"), "screen"), "MainMenuScreen");
    EXPECT_EQ(saw("06_gift_opening.png").value("field", 0), 2) << "the list went to the field that opened";
    // The whole list is compared, so a second popup left open would fail too.
    EXPECT_EQ(saw("07_skin_screen.png")["open"], nlohmann::json::array({"SkinScreen"}));
    EXPECT_EQ(saw("10_settings_sound_off.png")["open"], nlohmann::json::array({"Settings"}));
    EXPECT_EQ(saw("11_exit_popup.png")["open"], nlohmann::json::array({"ExitPopup"}));
    // Looked up directly, because saw would report the missing shot as a failure.
    EXPECT_EQ(shots.count("12_not_reached.png"), 0u) << "quit ends the run";
    // The printed lines only say that a shot was taken; this looks for the picture on disk.
    for (const char* shot : {"01_menu.png", "03_result_climb.png", "07_skin_screen.png", "11_exit_popup.png"})
        EXPECT_TRUE(fs::exists(dir.path() / shot)) << shot;

    // Read once the first process has ended, so it holds what was really written, not what the
    // game had in memory.
    const nlohmann::json record = Record(data);
    EXPECT_EQ(record["LastOpenLevelId"], "field_02_valley") << record;
    EXPECT_EQ(record["isSfxOn"], false);
    EXPECT_EQ(record["CurrentSkinGroup"], "skins_classic") << "the group selected on the skin screen";
    // Searched for, not compared as a whole, since other groups may be unlocked as well.
    EXPECT_NE(
        std::find(record["UnlockedSkinGroups"].begin(), record["UnlockedSkinGroups"].end(), "skins_farm"),
        record["UnlockedSkinGroups"].end())
        << "field 2's gift";
    EXPECT_LT(record["LeaderboardData"]["Position"].get<int>(), 250000) << "the world place climbed";
    EXPECT_EQ(record["HarvestedPlantsData"].size(), 0u) << "spent on opening field 2";

    // Only the script and the last picture differ from the first run.
    ProcessResult again = Cropline("--script " + (dir.path() / "whole_game_again.script").string() +
                                       " --screenshot " + (dir.path() / "end2.png").string() + common,
                                   prefix);
    ASSERT_EQ(ExitCode(again), 0) << again.err;
    const nlohmann::json back = Shots(again.out)["13_again.png"];
    EXPECT_EQ(in(back, "screen"), "MainMenuScreen") << again.out;
    EXPECT_EQ(back.value("field", 0), 2) << "the menu opens on the field last opened";
    // Read from disk again: the setting must also survive being loaded by the second run.
    EXPECT_EQ(Record(data)["isSfxOn"], false);
}
