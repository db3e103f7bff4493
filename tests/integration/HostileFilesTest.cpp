// The program attacked from outside: damaged authored files stop start-up with one line naming the
// file, and a save that cannot be written reaches the player instead of vanishing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "CroplineProcess.h"
#include "TestTempDir.h"

namespace fs = std::filesystem;
using namespace cropline_process;
using ::testing::HasSubstr;

namespace {

constexpr int kBadData = 2;
constexpr int kNotSaved = 3;

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(_root.path().empty());
        assets = _root.path() / "assets";
        CopyAssets(assets);
        // Short matches: what is checked here happens around them.
        nlohmann::json config = nlohmann::json::parse(Slurp(assets / "config" / "game_config.json"));
        config["RoundTime"] = 2;
        Write("config/game_config.json", config.dump());
    }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(assets / file, std::ios::binary | std::ios::trunc) << text;
    }
    ProcessResult Run(const std::string& args = "") {
        return Cropline("--headless --seed 1 --assets " + assets.string() + " " + args);
    }
    fs::path Scratch() const { return _root.path(); }

    fs::path assets;

private:
    testkit::TempDir _root{"cropline-hostile"};
};

// One file of each kind the game reads, each through its own loader.
const char* const kEveryKind[] = {
    "config/game_config.json",
    "config/settings/game_settings.json",
    "config/settings/sfx_settings.json",
    "levels/levels.json",
    "levels/level_adjustment_table.json",
    "levels/worlds/field_01_meadow.json",
    "levels/worlds/plant_tiles.json",
    "plants/wheat.json",
    "names/player_names.json",
    "skins/skin_groups.json",
    "leaderboard/leaderboard_settings.json",
    "harvester/harvester.json",
    "harvester/truck.json",
    "ai/bot_tree.json",
};

TEST_F(HostileFilesTest, EveryKindOfAuthoredFileRefusesDamageWithOneLineNamingIt) {
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
        const char* expected;
    };
    const Damage damages[] = {
        {"a number beyond a double",
         [](std::string t) { return t.replace(t.find('{'), 1, "{\"_x\": 1e400,"); }, "number overflow"},
        {"a million nested arrays", [](const std::string&) { return std::string(1000000, '['); },
         "nested deeper"},
        {"an array for an object", [](const std::string&) { return std::string("[]"); }, ""},
        {"cut short", [](const std::string& t) { return t.substr(0, t.size() / 2); }, ""},
    };
    for (const char* file : kEveryKind) {
        const std::string original = Slurp(assets / file);
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(file) + ", " + d.name);
            Write(file, d.apply(original));
            ProcessResult r = Run();
            EXPECT_EQ(ExitCode(r), kBadData) << r.err;
            EXPECT_EQ(Lines(r.err), 1u) << r.err;
            EXPECT_THAT(r.err, HasSubstr(fs::path(file).filename().string()));
            EXPECT_THAT(r.err, HasSubstr(d.expected));
        }
        Write(file, original);
    }
}

// A tmpfs mount of its own, where the machine lets the tests mount one (as root, outside a locked
// container); the cases that need one are skipped elsewhere, and the injected failures of the store's
// own tests stand in for them.
class TinyMount {
public:
    TinyMount(const fs::path& at, const std::string& options) : _at(at) {
        fs::create_directories(at);
        std::string cmd = "mount -t tmpfs -o " + options + " cropline-test " + at.string() + " 2>/dev/null";
        _mounted = std::system(cmd.c_str()) == 0;
    }
    ~TinyMount() {
        if (_mounted) std::system(("umount -l " + _at.string() + " 2>/dev/null").c_str());
    }
    TinyMount(const TinyMount&) = delete;
    TinyMount& operator=(const TinyMount&) = delete;
    bool Mounted() const { return _mounted; }

private:
    fs::path _at;
    bool _mounted = false;
};

void FillBlocks(const fs::path& dir) {
    std::ofstream out(dir / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
}

void FillInodes(const fs::path& dir) {
    for (int i = 0; i < 100000; ++i) {
        std::ofstream out(dir / ("f" + std::to_string(i)));
        if (!out) break;
    }
}

TEST_F(HostileFilesTest, ASaveThatCannotBeWrittenReachesThePlayer) {
    struct Case {
        const char* name;
        const char* mountOptions; // empty: no mount needed
        std::function<void(const fs::path& data)> prepare;
    };
    const Case cases[] = {
        {"a file where the data directory should be", "",
         [](const fs::path& data) { std::ofstream(data) << "not a directory"; }},
        {"a read-only mount", "ro,size=64k", [](const fs::path&) {}},
        {"a full disk", "size=64k", FillBlocks},
        {"no inodes left", "size=1m,nr_inodes=16", FillInodes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = Scratch() / "data";
        fs::remove_all(data);
        std::unique_ptr<TinyMount> mount;
        if (*c.mountOptions) {
            mount = std::make_unique<TinyMount>(data, c.mountOptions);
            if (!mount->Mounted()) {
                std::printf("skipped: %s (cannot mount a tmpfs here)\n", c.name);
                continue;
            }
        }
        c.prepare(data);
        ProcessResult r = Run("--matches 2 --data-dir " + data.string());
        EXPECT_EQ(ExitCode(r), kNotSaved) << r.err;
        // Told once, on standard error, though the game switched its log off; the same failure at
        // the next save is no news.
        EXPECT_THAT(r.err, HasSubstr("cropline: your progress was not saved: "));
        std::size_t told = 0;
        for (std::size_t at = r.err.find("your progress was not saved"); at != std::string::npos;
             at = r.err.find("your progress was not saved", at + 1))
            ++told;
        EXPECT_EQ(told, 1u) << r.err;
        std::istringstream lines(r.out);
        int matches = 0;
        for (std::string line; std::getline(lines, line); ++matches)
            EXPECT_EQ(nlohmann::json::parse(line)["saved"], false) << line;
        EXPECT_EQ(matches, 2);
    }
}

} // namespace
