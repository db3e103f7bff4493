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
#include <vector>

#include <nlohmann/json.hpp>

#include "CroplineProcess.h"
#include "TestTempDir.h"

namespace fs = std::filesystem;
using namespace cropline_process;
using ::testing::HasSubstr;

namespace {

// Exit codes the tests expect from the binary: 2 when an authored file is refused, 3 when the
// matches were played but the save could not be written.
constexpr int kBadData = 2;
constexpr int kNotSaved = 3;

// Counts newline characters, not pieces of text, so a message without a final newline counts as 0
// and fails the tests that want exactly one line.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Gives each test its own copy of the assets. A test damages that copy through Write and starts
// the binary on it through Run; the tests that loop over cases write the original text back, so
// each run sees one damage only.
class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before CopyAssets: with an empty root, assets would be the relative path
        // "assets", and CopyAssets begins by deleting its target. A fatal failure here returns
        // from SetUp first.
        ASSERT_FALSE(_root.path().empty());
        assets = _root.path() / "assets";
        CopyAssets(assets);
        // Short matches: what is checked here happens around them.
        nlohmann::json config = nlohmann::json::parse(Slurp(assets / "config" / "game_config.json"));
        config["RoundTime"] = 2;
        Write("config/game_config.json", config.dump());
    }
    // `file` is relative to the assets copy and its whole content is replaced. The temporary
    // stream closes at the end of the statement, so the text is on disk before a following Run
    // reads it.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(assets / file, std::ios::binary | std::ios::trunc) << text;
    }
    // A `prefix` must end in a space, since Cropline joins it directly to the binary's path.
    // Without --data-dir in `args`, Cropline adds a save directory of its own and deletes it after
    // the run, so no save carries over between cases.
    ProcessResult Run(const std::string& args = "", const std::string& prefix = "") {
        return Cropline("--headless --seed 1 --assets " + assets.string() + " " + args, prefix);
    }
    // For files that must not lie among the assets, such as a save directory or a trace.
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

// Runs the binary 56 times, 14 files by 4 damages. Each file must keep its name in the message,
// because that name is what ties the refusal to the damaged file.
TEST_F(HostileFilesTest, EveryKindOfAuthoredFileRefusesDamageWithOneLineNamingIt) {
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
        const char* expected;
    };
    // The first damage puts an extra key after the first brace and keeps the rest, so the file
    // must contain a '{'; 1e400 is above the largest double, about 1.8e308. An empty `expected` is
    // found in any text, so the last two damages are checked only by exit code, line count and
    // file name.
    const Damage damages[] = {
        {"a number beyond a double",
         [](std::string t) { return t.replace(t.find('{'), 1, "{\"_x\": 1e400,"); }, "number overflow"},
        {"a million nested arrays", [](const std::string&) { return std::string(1000000, '['); },
         "nested deeper"},
        {"an array for an object", [](const std::string&) { return std::string("[]"); }, ""},
        {"cut short", [](const std::string& t) { return t.substr(0, t.size() / 2); }, ""},
    };
    for (const char* file : kEveryKind) {
        // Each damage starts from this undamaged text, so damages do not add up.
        const std::string original = Slurp(assets / file);
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(file) + ", " + d.name);
            Write(file, d.apply(original));
            ProcessResult r = Run();
            // A stack overflow on the million brackets would end the process with some other code,
            // so this also tells a refusal from a crash.
            EXPECT_EQ(ExitCode(r), kBadData) << r.err;
            EXPECT_EQ(Lines(r.err), 1u) << r.err;
            EXPECT_THAT(r.err, HasSubstr(fs::path(file).filename().string()));
            EXPECT_THAT(r.err, HasSubstr(d.expected));
        }
        // Without this the next file's runs could stop at this one and name the wrong file.
        Write(file, original);
    }
}

// Sizes a file may ask for are bounded well above the game's own data; what exceeds them is refused
// with the file, the entry and the limit, before it can exhaust memory or hang the match.
TEST_F(HostileFilesTest, HugeSizesAreRefusedWithTheEntryAndTheLimit) {
    using nlohmann::json;
    // The vector is filled with its own copies before the result is assigned, so a case may
    // replace an array with copies of its own first element.
    auto copies = [](const json& one, std::size_t n) { return json(std::vector<json>(n, one)); };
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
    };
    // Expected texts are substrings, some cut short on purpose: "so far is 1000" also matches a
    // longer number that starts with those digits. The two cases with too many levels meet
    // different limits: 2000 levels are refused by the entry count, 100000 by the file's size,
    // 16777216 bytes being 16 MiB.
    const Case cases[] = {
        {"a grid count of a billion", "levels/worlds/field_01_meadow.json",
         [](json& w) {
             w["groupsPlantsSpawnDots"][0]["grids"][0]["count"] = {1000000000, 1};
         },
         "/groupsPlantsSpawnDots/0/grids/0/count: a grid count is 1000000000, at most 1000"},
        {"a hundred thousand grid entries", "levels/worlds/field_01_meadow.json",
         [&](json& w) {
             auto& grids = w["groupsPlantsSpawnDots"][0]["grids"];
             grids = copies(grids[0], 100000);
         },
         "/groupsPlantsSpawnDots/0/grids: 100000 entries, at most 20000"},
        {"plant places beyond the world's limit", "levels/worlds/field_01_meadow.json",
         [](json& w) {
             // Both counts are exactly at the limit of 1000 for one grid, so that check passes and
             // only the world's total, 1000 × 1000 places from this grid, can refuse it.
             w["groupsPlantsSpawnDots"][0]["grids"][0]["count"] = {1000, 1000};
         },
         "the number of plant places so far is 1000"},
        {"a wall centre at the edge of an int", "levels/worlds/field_01_meadow.json",
         [](json& w) {
             // The lowest 32-bit int has no positive counterpart, so a range check that takes its
             // absolute value as an int would overflow.
             w["walls"][0]["center"] = {-2147483648LL, 0};
         },
         "/walls/0/center: a distance is"},
        {"a field a hundred kilometres wide", "levels/worlds/field_01_meadow.json",
         [](json& w) {
             w["walls"][0]["size"] = {100000, 2};
         },
         "/walls/0/size: a distance is 100000, at most 10000"},
        {"a hundred thousand wreck parts", "harvester/harvester.json",
         [&](json& h) { h["Wreck"]["Parts"] = copies(h["Wreck"]["Parts"][0], 100000); },
         "/Wreck/Parts: 100000 entries, at most 64"},
        {"a billion bots", "levels/levels.json", [](json& l) { l["levels"][0]["botsCount"] = 1000000000; },
         "/levels/0/botsCount: botsCount is 1000000000, at most 64"},
        {"two thousand levels", "levels/levels.json",
         [&](json& l) { l["levels"] = copies(l["levels"][0], 2000); }, "/levels: 2000 entries, at most 1000"},
        {"a hundred thousand levels", "levels/levels.json",
         [&](json& l) { l["levels"] = copies(l["levels"][0], 100000); }, "bytes, at most 16777216"},
        {"a level id of 100 kB", "levels/levels.json",
         [](json& l) { l["levels"][0]["LevelId"] = std::string(100000, 'x'); },
         "/levels/0/LevelId: a text of 100000 bytes, at most 4096"},
        {"a tile of ten thousand plants", "levels/worlds/plant_tiles.json",
         [](json& t) { t["default"]["plantsCountX"] = 10000; },
         "/default/plantsCountX: plantsCountX is 10000, at most 16"},
        {"a hundred thousand names", "names/player_names.json",
         [&](json& n) { n["names"] = copies("Bot", 100000); }, "/names: 100000 entries, at most 10000"},
        {"a composite of a hundred children", "ai/bot_tree.json",
         [&](json& t) { t["root"]["children"] = copies(t["root"]["children"][0], 100); },
         "/root/children: 100 children, at most 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = Slurp(assets / c.file);
        json doc = json::parse(original);
        c.change(doc);
        // dump writes no extra whitespace, which matters for the size case: 100000 levels pass
        // 16777216 bytes only if one level takes at least 168 bytes.
        Write(c.file, doc.dump());
        ProcessResult r = Run();
        // Output is cut to 2000 characters in the failure messages, since a program that failed to
        // shorten an entry could print a huge one.
        EXPECT_EQ(ExitCode(r), kBadData) << r.err.substr(0, 2000);
        EXPECT_EQ(Lines(r.err), 1u) << r.err.substr(0, 2000);
        EXPECT_THAT(r.err, HasSubstr(fs::path(c.file).filename().string()));
        EXPECT_THAT(r.err, HasSubstr(c.expected)) << r.err.substr(0, 2000);
        Write(c.file, original);
    }
}

// A missing file that another file names: the message names the referring entry, and a huge name
// is cut to what one line can carry.
TEST_F(HostileFilesTest, AMissingReferencedFileNamesItsReferrerInOneShortLine) {
    struct Case {
        const char* file;
        const char* pointer; // of the reference
        const char* referrer;
    };
    const Case cases[] = {
        {"levels/levels.json", "/levels/0/levelWorldTemplate", "levels.json /levels/0/levelWorldTemplate"},
        {"config/settings/game_settings.json", "/LeaderboardSettings",
         "game_settings\", /LeaderboardSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string original = Slurp(assets / c.file);
        nlohmann::json doc = nlohmann::json::parse(original);
        // The pointer selects the one entry to change. The new name has 4008 characters, far above
        // the 600 allowed for the whole message below, so the length check holds only if the name
        // was cut.
        doc[nlohmann::json::json_pointer(c.pointer)] = "missing/" + std::string(4000, 'w');
        Write(c.file, doc.dump());
        ProcessResult r = Run();
        EXPECT_EQ(ExitCode(r), kBadData) << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        // A path component of 4000 characters is beyond the usual limit of 255, so opening it can
        // fail with a different system error than a plain missing file; the message must be the
        // same.
        EXPECT_THAT(r.err, HasSubstr("file not found"));
        EXPECT_THAT(r.err, HasSubstr(c.referrer));
        EXPECT_LT(r.err.size(), 600u) << r.err;
        Write(c.file, original);
    }
}

// The real system calls of a save, where strace may trace them: the new record is written and
// synced before it is renamed over the old one, and the directory is synced after the rename.
TEST_F(HostileFilesTest, ASaveSyncsTheFileBeforeItsRenameAndTheDirectoryAfter) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace here";
    const fs::path data = Scratch() / "data", trace = Scratch() / "strace.txt";
    // The leak checker cannot run under ptrace; the sanitizer build's other runs keep it.
    ProcessResult r = Run("--data-dir " + data.string(),
                          "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e "
                          "trace=openat,write,fsync,fdatasync,rename,renameat,renameat2 -o " +
                              trace.string() + " ");
    // Skips only when the run failed and left no record, as when tracing is refused before the
    // program starts. A failure with a record on disk goes on to the assertion below.
    if (ExitCode(r) != 0 && !fs::exists(data / "prefs.json"))
        GTEST_SKIP() << "strace cannot trace here: " << r.err;
    ASSERT_EQ(ExitCode(r), 0) << r.err;
    // strace prints paths in double quotes, and the closing quote keeps prefs.json from matching
    // prefs.json.tmp, or the directory from matching files inside it.
    const std::string temp = "\"" + (data / "prefs.json.tmp").string() + "\"";
    const std::string primary = "\"" + (data / "prefs.json").string() + "\"";
    const std::string directory = "\"" + data.string() + "\"";
    // Reads the number after the last "= ", since the arguments may contain that text too. A line
    // ending in "= 7" gives 7, and a failed call gives -1, which the code below treats as no
    // descriptor.
    auto resultOf = [](const std::string& line) {
        auto eq = line.rfind("= ");
        return eq == std::string::npos ? -1 : std::atoi(line.c_str() + eq + 2);
    };
    // The steps of the first save, in the order they were made.
    std::vector<std::string> steps;
    int tempFd = -1, dirFd = -1;
    std::istringstream lines(Slurp(trace));
    for (std::string line; std::getline(lines, line);) {
        // With -f and -o, strace puts the process id before the call, so a space precedes the
        // name; the bracket after it keeps "rename" from matching "renameat".
        auto call = [&](const std::string& name) { return line.find(" " + name + "(") != std::string::npos; };
        if (call("openat") && line.find(temp + ",") != std::string::npos) {
            tempFd = resultOf(line);
            // A new opening of the temporary file starts a new save, so steps gathered before it
            // are dropped.
            steps.clear();
        } else if (tempFd >= 0 && call("write") &&
                   line.find("write(" + std::to_string(tempFd) + ",") != std::string::npos) {
            steps.push_back("write");
        } else if (tempFd >= 0 && (call("fsync") || call("fdatasync")) &&
                   line.find("(" + std::to_string(tempFd) + ")") != std::string::npos) {
            steps.push_back("sync");
        } else if (call("rename") && line.find(temp + ", " + primary) != std::string::npos) {
            steps.push_back("rename");
            // The descriptor number can be reused after the file is closed, and later writes to
            // that number are not part of this save.
            tempFd = -1;
        } else if (!steps.empty() && steps.back() == "rename" && call("openat") &&
                   line.find(directory + ",") != std::string::npos &&
                   line.find("O_DIRECTORY") != std::string::npos) {
            // Accepted only directly after the rename, so an earlier opening of the same directory
            // does not count.
            dirFd = resultOf(line);
        } else if (dirFd >= 0 && call("fsync") &&
                   line.find("(" + std::to_string(dirFd) + ")") != std::string::npos) {
            steps.push_back("syncdir");
            break;
        }
    }
    ASSERT_FALSE(steps.empty()) << Slurp(trace).substr(0, 4000);
    // Writes, then the file's sync, the rename and the directory's sync.
    while (steps.size() > 1 && steps[0] == "write" && steps[1] == "write") steps.erase(steps.begin());
    // A record written in several pieces, such as write, write, sync, has been reduced to one
    // leading write. A write after the sync stays in the list and fails the comparison.
    EXPECT_EQ(steps, (std::vector<std::string>{"write", "sync", "rename", "syncdir"}));
}

// A tmpfs mount of its own, where the machine lets the tests mount one (as root, outside a locked
// container); the cases that need one are skipped elsewhere, and the injected failures of the store's
// own tests stand in for them.
class TinyMount {
public:
    // A failed mount does not throw; the caller has to ask Mounted() before relying on the limits
    // in `options`.
    TinyMount(const fs::path& at, const std::string& options) : _at(at) {
        fs::create_directories(at);
        std::string cmd = "mount -t tmpfs -o " + options + " cropline-test " + at.string() + " 2>/dev/null";
        _mounted = std::system(cmd.c_str()) == 0;
    }
    // The lazy unmount detaches the directory even if something still has it open. It has to
    // happen before the directory is removed, as a mount point cannot be deleted.
    ~TinyMount() {
        if (_mounted) std::system(("umount -l " + _at.string() + " 2>/dev/null").c_str());
    }
    // A copy would unmount the same directory a second time.
    TinyMount(const TinyMount&) = delete;
    TinyMount& operator=(const TinyMount&) = delete;
    bool Mounted() const { return _mounted; }

private:
    fs::path _at;
    bool _mounted = false;
};

// Fills the file system until a write is refused, so `dir` must be on a small mount. The flush
// after each block brings the refusal into the loop condition instead of leaving it in the
// stream's buffer; at size=64k that takes at most 16 blocks of 4096 bytes.
void FillBlocks(const fs::path& dir) {
    std::ofstream out(dir / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
}

// Empty files use up inodes but no data blocks. The loop ends at the first file that cannot be
// created, and the cap bounds it where no inode limit applies.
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
    // The inode case has a roomy 1 MB, so it fails for want of inodes and not of space. The
    // read-only mount needs no preparation, since its options already refuse writes.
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
        // The previous case may have left a file or a mount point here, and the first case needs
        // the path free to create a plain file.
        fs::remove_all(data);
        // Declared inside the loop, so each mount is gone before the next case removes the
        // directory.
        std::unique_ptr<TinyMount> mount;
        if (*c.mountOptions) {
            mount = std::make_unique<TinyMount>(data, c.mountOptions);
            if (!mount->Mounted()) {
                std::printf("skipped: %s (cannot mount a tmpfs here)\n", c.name);
                // Skips this case alone; GTEST_SKIP would end the test and drop the remaining
                // cases.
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
        // Standard output must hold one JSON object per match and nothing else: another line would
        // fail to parse, and the count would no longer be 2. Both matches must report the failed
        // save, though the player is told once.
        for (std::string line; std::getline(lines, line); ++matches)
            EXPECT_EQ(nlohmann::json::parse(line)["saved"], false) << line;
        EXPECT_EQ(matches, 2);
    }
}

} // namespace
