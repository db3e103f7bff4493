// Runs the real binary the way a person or a script would, and reads what it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "CroplineProcess.h"
#include "engine/prefs/PrefsRecord.h"

namespace fs = std::filesystem;
using namespace cropline_process;

namespace {

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cropline-it-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

TEST_F(HeadlessRunTest, AMatchEndsByTimeoutWithItsFlowInOrderAndRepeatsByteForByte) {
    fs::path a = dir / "a.jsonl", b = dir / "b.jsonl";
    ProcessResult first = Cropline("--headless --seed 1 --trace " + a.string());
    ASSERT_EQ(first.status, 0) << first.err;
    auto summary = nlohmann::json::parse(LastLine(first.out));
    // A match ends by time or by the player's crash, never otherwise.
    const bool timeout = summary["result"] == "Timeout";
    EXPECT_TRUE(timeout || summary["result"] == "Collision") << summary.dump();
    if (timeout) {
        EXPECT_EQ(summary["roundTime"], 0);
    }
    EXPECT_GT(summary["frames"].get<int>(), 0);
    EXPECT_FALSE(summary["players"].empty());

    auto lines = ReadLines(a);
    auto at = [&](const std::string& name, std::size_t from = 0) -> std::ptrdiff_t {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i]["name"] == name) return static_cast<std::ptrdiff_t>(i);
        return -1;
    };
    auto prepare = at("GamePrepareEntered");
    ASSERT_GE(prepare, 0);
    std::ptrdiff_t play = -1;
    // The first entry into play (a revive enters it again later).
    for (std::size_t i = 0; i < lines.size() && play < 0; ++i)
        if (lines[i]["name"] == "StateChange" && lines[i]["payload"]["to"] == "GamePlay")
            play = static_cast<std::ptrdiff_t>(i);
    ASSERT_GT(play, prepare);
    double prepareT = lines[static_cast<std::size_t>(prepare)]["t"],
           playT = lines[static_cast<std::size_t>(play)]["t"];
    EXPECT_NEAR(playT - prepareT, 0.5, 1.0 / 60 + 1e-6);
    auto entered = at("GameplayEntered", static_cast<std::size_t>(play));
    auto started = at("GameStarted", static_cast<std::size_t>(play));
    auto over = at("GameOver", static_cast<std::size_t>(play));
    // The last exit from play before the game over (a revive re-enters play).
    std::ptrdiff_t exited = -1;
    for (std::ptrdiff_t i = over; i > play && exited < 0; --i)
        if (lines[static_cast<std::size_t>(i)]["name"] == "GameplayExited") exited = i;
    auto finalized =
        at("CollectedPlantsFinalized", static_cast<std::size_t>(std::max<std::ptrdiff_t>(exited, 0)));
    EXPECT_GT(entered, play);
    EXPECT_GT(started, entered);
    EXPECT_GT(exited, started);
    EXPECT_GT(finalized, exited);
    EXPECT_GT(over, finalized);
    double exitedT = lines[static_cast<std::size_t>(exited)]["t"];
    if (timeout && at("PlayerRevived") < 0) {
        EXPECT_NEAR(exitedT - playT, 120.0, 1.0 / 60 + 1e-6);
    }

    ProcessResult second = Cropline("--headless --seed 1 --trace " + b.string());
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(Slurp(a), Slurp(b));
    EXPECT_EQ(first.out, second.out);
}

TEST_F(HeadlessRunTest, ABadConfigurationStopsStartUpWithOneLineNamingTheProblem) {
    struct Case {
        const char* name;
        const char* content; // nullptr: the file is missing
        const char* expected;
    };
    const Case cases[] = {
        {"missing", nullptr, "game_config.json"},
        {"malformed", "{ \"RoundTime\": ", "game_config.json"},
        {"wrong type", "{ \"Controls\": { \"MinSpeed\": \"fast\" } }", "/Controls/MinSpeed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path assets = dir / "assets";
        fs::remove_all(assets);
        fs::copy(CROPLINE_ASSETS_DIR, assets, fs::copy_options::recursive);
        fs::path config = assets / "config" / "game_config.json";
        if (c.content)
            std::ofstream(config) << c.content;
        else
            fs::remove(config);
        ProcessResult r = Cropline("--headless --seed 1 --assets " + assets.string());
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(HeadlessRunTest, EveryFieldPlaysToItsEndTheSameWayForTheSameSeed) {
    for (int level : {2, 5, 8, 11}) {
        SCOPED_TRACE(level);
        std::string args =
            "--headless --seed " + std::to_string(level * 3) + " --level " + std::to_string(level);
        ProcessResult a = Cropline(args), b = Cropline(args);
        ASSERT_EQ(a.status, 0) << a.err;
        auto summary = nlohmann::json::parse(LastLine(a.out));
        EXPECT_TRUE(summary["result"] == "Timeout" || summary["result"] == "Collision");
        EXPECT_GT(summary["fieldTotal"].get<long>(), 0);
        EXPECT_EQ(a.out, b.out);
    }
}

TEST_F(HeadlessRunTest, AnUnknownConfigurationKeyIsOnlyAWarning) {
    fs::path assets = dir / "assets";
    fs::copy(CROPLINE_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / "config" / "game_config.json") << "{ \"RoundTime\": 3, \"Colour\": 1 }";
    ProcessResult r = Cropline("--headless --seed 1 --assets " + assets.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Colour"), std::string::npos) << r.err;
    auto summary = nlohmann::json::parse(LastLine(r.out));
    EXPECT_EQ(summary["result"], "Timeout");
    EXPECT_NEAR(summary["gameSeconds"].get<double>(), 3.5, 0.05);
}

// SIGTERM (and Ctrl+C) quit whatever is running, through the same quit that closing the window
// takes, and the save record is written on the way out. The match cannot end (no bots, no trucks to
// crash into, an endless round), so nothing saves before the quit; an old record that start-up
// migrates can only reach the disk through the quit save. The signal comes after 20 s, well past a
// start-up on a machine loaded with other builds under the sanitizers, so the record has been read
// and migrated by then.
TEST_F(HeadlessRunTest, TerminatingAnyModeQuitsCleanlyAndSaves) {
    const fs::path assets = dir / "assets";
    CopyAssets(assets);
    auto edit = [&](const char* file, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json doc = nlohmann::json::parse(Slurp(assets / file));
        change(doc);
        std::ofstream(assets / file, std::ios::trunc) << doc.dump();
    };
    edit("config/game_config.json", [](nlohmann::json& c) {
        c["RoundTime"] = 1e6;
        c["Harvest"]["AmountPerTruck"] = 1000000000000000LL;
    });
    edit("levels/levels.json", [](nlohmann::json& l) { l["levels"][0]["botsCount"] = 0; });
    const std::string seed = engine::PrefsRecord::Wrap(
        nlohmann::json{{"gamedata", R"({"playerName":"Old","lastOpenLevel":3})"}}.dump());

    struct Case {
        const char* name;
        const char* args;
    };
    const Case cases[] = {
        {"window", "--level 1 --size 270x480"},
        {"headless", "--headless --level 1 --matches 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / c.name;
        fs::create_directories(data);
        std::ofstream(data / "prefs.json", std::ios::binary) << seed;
        ProcessResult r =
            Cropline(std::string(c.args) + " --assets " + assets.string() + " --data-dir " + data.string(),
                     "SDL_VIDEODRIVER=offscreen timeout --preserve-status -s TERM -k 20 20 ");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Slurp(data / "prefs.json.bak"), seed) << r.err;
        std::string_view stored;
        std::string why;
        const std::string file = Slurp(data / "prefs.json");
        ASSERT_TRUE(engine::PrefsRecord::Unwrap(file, stored, why)) << why;
        auto record = nlohmann::json::parse(nlohmann::json::parse(stored)["gamedata"].get<std::string>());
        EXPECT_EQ(record["playerName"], "Old");
        EXPECT_EQ(record["lastOpenLevel"], -1);
        EXPECT_EQ(record["LastOpenLevelId"], "field_03_riverside");
    }
}

TEST_F(HeadlessRunTest, AScreenshotThatCouldNotBeTakenIsRefusedUpFront) {
    struct Case {
        const char* args;
        const char* expected;
    };
    const Case cases[] = {
        {"--screenshot ''", "needs a file name"},
        {"--screenshot x.png --at nan", "--at"},
        {"--screenshot x.png --at 1e30", "--at"},
        {"--screenshot x.png --at -1", "--at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ProcessResult r = Cropline(c.args, "SDL_VIDEODRIVER=offscreen timeout -k 5 300 ");
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

// A window run either opens its window or says why and stops: it never plays the headless match
// when a display was named. A display that does not answer left SDL on its offscreen driver, and
// the run used to take that for "no display" and play headless with exit 0.
TEST_F(HeadlessRunTest, AWindowRunOnADisplayThatDoesNotAnswerStopsWithTheReason) {
    ProcessResult named =
        Cropline("--level 1", "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:97 timeout -k 5 300 ");
    EXPECT_EQ(WEXITSTATUS(named.status), 5) << named.err;
    EXPECT_EQ(named.out.find("\"result\""), std::string::npos) << named.out;
    // One line of ours (SDL's own probes may print theirs).
    EXPECT_NE(named.err.find("cropline: DISPLAY=:97 gave no window (no display: "), std::string::npos)
        << named.err;
    EXPECT_EQ(named.err.find("cropline:"), named.err.rfind("cropline:")) << named.err;

    // With no display named at all, the run says so and plays the headless match instead.
    ProcessResult none =
        Cropline("--level 1", "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u DISPLAY timeout -k 5 300 ");
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("\"result\""), std::string::npos) << none.out;
}
