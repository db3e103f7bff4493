// Values survive a reopen; a damaged file loads the backup and is kept aside.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <fstream>
#include <functional>
#include <vector>

#include "PrefsDirFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsRecord.h"

namespace fs = std::filesystem;
using engine::Prefs;
using engine::PrefsSource;
using prefstest::ReadBytes;

namespace {

// Opens in binary so NULs and newlines land byte for byte, and truncates so no tail of a longer
// old file remains. The temporary stream closes at the end of the statement, so the bytes are on
// file before the next Prefs::Open.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> SetAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".broken-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

class PrefsTest : public prefstest::PrefsDirTest {
protected:
    // Leaves prefs.json holding "second" and prefs.json.bak holding "first".
    void SaveTwoRecords() {
        // Two saves are needed: the second moves the record of the first into the backup. The
        // tests tell by "first" or "second" which file was loaded.
        auto prefs = Prefs::Open(dir);
        prefs.SetString("gamedata", "first");
        ASSERT_TRUE(prefs.Save());
        prefs.SetString("gamedata", "second");
        ASSERT_TRUE(prefs.Save());
    }
};

TEST_F(PrefsTest, ValuesSurviveReopenWithTheirTypes) {
    // The value is itself JSON with quotes, a backslash and a non-ASCII letter, so the writer must
    // escape it and the reader must undo exactly that.
    const std::string gamedata = "{\"level\":3,\"name\":\"Zoë \\\"the reaper\\\"\",\"notes\":\"a\\nb\"}";
    // The explicit length, 6 + 1 + 5 = 12, keeps the bytes after the NUL; built from the bare
    // literal the string would stop at "before".
    const std::string withNul("before\0after", 12);
    const std::string large(1 << 20, 'x');
    {
        // Neither directory is made by the test, so opening and saving have to create the whole
        // path.
        auto prefs = Prefs::Open(dir / "nested" / "deeper");
        prefs.SetString("gamedata", gamedata);
        prefs.SetString("nul", withNul);
        prefs.SetString("large", large);
        prefs.SetString("empty", "");
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetFloat("tenth", 0.1f);
        prefs.SetFloat("whole", 2.0f);
        prefs.SetFloat("huge", FLT_MAX);
        // The smallest subnormal float reads back as zero if the text form loses it or the parser
        // flushes it.
        prefs.SetFloat("tiny", FLT_TRUE_MIN);
        prefs.SetInt("deleted", 1);
        prefs.SetString("replaced", "old");
        // The first save puts "deleted" and the string "replaced" on file, so the second has to
        // drop one and change the type of the other.
        ASSERT_TRUE(prefs.Save());
        prefs.DeleteKey("deleted");
        prefs.SetInt("replaced", 7);
        ASSERT_TRUE(prefs.Save());
    }
    auto prefs = Prefs::Open(dir / "nested" / "deeper");
    EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Primary);
    EXPECT_TRUE(fs::exists(dir / "nested" / "deeper" / "prefs.json"));
    EXPECT_EQ(prefs.GetString("gamedata"), gamedata);
    EXPECT_EQ(prefs.GetString("nul"), withNul);
    EXPECT_EQ(prefs.GetString("large"), large);
    EXPECT_TRUE(prefs.HasKey("empty"));
    // The fallback differs from the stored value, so this tells an empty string from a missing
    // key.
    EXPECT_EQ(prefs.GetString("empty", "fallback"), "");
    EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
    // Exact comparison on purpose: the stored text must give back the very same float, not a near
    // one.
    EXPECT_EQ(prefs.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("huge"), FLT_MAX);
    EXPECT_EQ(prefs.GetFloat("tiny"), FLT_TRUE_MIN);
    // 2.0 must come back a float, not an int that happens to look like one.
    EXPECT_EQ(prefs.GetFloat("whole"), 2.0f);
    // Reading a key as the wrong type returns the caller's default, here -1, and does not convert
    // 2.0 to 2.
    EXPECT_EQ(prefs.GetInt("whole", -1), -1);
    EXPECT_FALSE(prefs.HasKey("deleted"));
    EXPECT_EQ(prefs.GetInt("replaced"), 7);
    EXPECT_EQ(prefs.GetString("replaced", "not a string"), "not a string");
    EXPECT_EQ(prefs.GetInt("missing", 42), 42);
}

TEST_F(PrefsTest, DeleteAllSavesAnEmptyStore) {
    SaveTwoRecords();
    auto prefs = Prefs::Open(dir);
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    auto reopened = Prefs::Open(dir);
    // An empty store must count as a valid record. If it were refused, the load would fall back to
    // the backup and deleted values could return.
    EXPECT_EQ(reopened.LoadedFrom(), PrefsSource::Primary);
    EXPECT_FALSE(reopened.HasKey("gamedata"));
}

TEST_F(PrefsTest, NonFiniteFloatIsRefusedAndTheFileStaysLoadable) {
    auto prefs = Prefs::Open(dir);
    prefs.SetFloat("speed", 1.5f);
    // A refused set leaves the key as it was: "speed" keeps 1.5, while "other" had no earlier
    // value and stays absent.
    prefs.SetFloat("speed", NAN);
    prefs.SetFloat("other", INFINITY);
    ASSERT_TRUE(prefs.Save());
    auto reopened = Prefs::Open(dir);
    EXPECT_EQ(reopened.LoadedFrom(), PrefsSource::Primary);
    EXPECT_EQ(reopened.GetFloat("speed"), 1.5f);
    EXPECT_FALSE(reopened.HasKey("other"));
}

// One way to spoil prefs.json: apply takes the good bytes and returns the bytes to write in their
// place; some entries ignore the input.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

// Counts bits from the lowest of byte 0, and needs bit < size * 8. In the table below, the offset
// of "second" times 8 plus 1 gives mask 2 on 's' (0x73), making it 'q' (0x71).
std::string FlipBit(std::string bytes, std::size_t bit) {
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    return bytes;
}

// Entries built with PrefsRecord::Wrap carry a matching checksum and so test the parsing behind
// it; the others alter or replace the raw bytes.
const Damage Damages[] = {
    {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
    {"cut by one byte", [](const std::string& s) { return s.substr(0, s.size() - 1); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"NUL-filled", [](const std::string& s) { return std::string(s.size(), '\0'); }},
    // Inside the string "second": still valid JSON, only the checksum can tell.
    {"bit flipped in a value", [](const std::string& s) { return FlipBit(s, s.find("second") * 8 + 1); }},
    {"not an object", [](const std::string&) { return engine::PrefsRecord::Wrap("[\"second\"]"); }},
    {"not JSON", [](const std::string&) { return engine::PrefsRecord::Wrap("{\"gamedata\":"); }},
    {"bare JSON object", [](const std::string&) { return std::string("{\"gamedata\":\"second\"}\n"); }},
    // The checksum is right, so only the reader can refuse these; dumping or copying a value this
    // deep would overflow the stack.
    {"deeply nested extra value",
     [](const std::string&) {
         // Every bracket is closed again, so the text is well-formed JSON and only its depth is a
         // reason to refuse it.
         const std::size_t depth = 1000000;
         return engine::PrefsRecord::Wrap("{\"gamedata\":\"second\",\"later\":" + std::string(depth, '[') +
                                          std::string(depth, ']') + "}");
     }},
    {"number beyond a double",
     [](const std::string&) { return engine::PrefsRecord::Wrap("{\"gamedata\":\"second\",\"n\":1e400}"); }},
};

TEST_F(PrefsTest, DamagedPrimaryLoadsTheBackupAndIsKeptAside) {
    for (const auto& damage : Damages) {
        SCOPED_TRACE(damage.name);
        // Start each case from an empty directory, or the file kept aside by the case before would
        // break the count of one below.
        fs::remove_all(dir);
        SaveTwoRecords();
        const std::string damaged = damage.apply(ReadBytes(dir / "prefs.json"));
        WriteBytes(dir / "prefs.json", damaged);

        // The capture has to exist before Open, which is where the warning is logged.
        engine::LogCapture log;
        auto prefs = Prefs::Open(dir);
        EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Backup);
        EXPECT_EQ(prefs.GetString("gamedata"), "first");
        EXPECT_TRUE(log.Contains("Prefs:: "));
        EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);

        auto aside = SetAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(aside[0].filename().string().starts_with("prefs.json.broken-"));
        EXPECT_EQ(ReadBytes(aside[0]), damaged);

        // Saving afterwards leaves the kept file alone.
        prefs.SetString("gamedata", "third");
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs::Open(dir).GetString("gamedata"), "third");
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
    }
}

TEST_F(PrefsTest, EverySingleBitFlipIsCaught) {
    SaveTwoRecords();
    const std::string good = ReadBytes(dir / "prefs.json");
    // Covers every byte of the file, so damage to the wrapping around the JSON must be caught as
    // well as damage to the values.
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        WriteBytes(dir / "prefs.json", FlipBit(good, bit));
        auto prefs = Prefs::Open(dir);
        ASSERT_EQ(prefs.LoadedFrom(), PrefsSource::Backup) << "bit " << bit;
        ASSERT_EQ(prefs.GetString("gamedata"), "first") << "bit " << bit;
        // Each Open moves the bad primary aside; removing it stops the directory growing by one
        // file per bit. The backup is reused throughout, as nothing here saves.
        for (auto& aside : SetAside(dir)) fs::remove(aside);
    }
}

TEST_F(PrefsTest, BothFilesDamagedStartsEmptyAndKeepsBoth) {
    SaveTwoRecords();
    WriteBytes(dir / "prefs.json", "");
    WriteBytes(dir / "prefs.json.bak", std::string(64, '\0'));
    auto prefs = Prefs::Open(dir);
    EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Defaults);
    EXPECT_FALSE(prefs.HasKey("gamedata"));
    // Both files are moved, not copied: two kept files, and neither original name is left.
    EXPECT_EQ(SetAside(dir).size(), 2u);
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bak"));
}

TEST_F(PrefsTest, MissingPrimaryLoadsTheBackup) {
    SaveTwoRecords();
    fs::remove(dir / "prefs.json");
    auto prefs = Prefs::Open(dir);
    EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Backup);
    EXPECT_EQ(prefs.GetString("gamedata"), "first");
    // A missing file is not a damaged one, so there is nothing to keep aside.
    EXPECT_TRUE(SetAside(dir).empty());
}

} // namespace
