// The save record: its exact text, reading damaged or older texts, the store round trip and the
// record's operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "engine/core/Log.h"
#include "game/progress/GameData.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"

using game::GameData;
using game::GameDataSaveObject;
using ::testing::HasSubstr;

namespace {

// Records are compared with this text byte for byte, so key order, spacing and each default count:
// a field that is added, moved or given another default has to change here and in the expected
// texts of the damaged cases below. Note that lastOpenLevel starts at 1 while the other numbers
// start at 0.
constexpr const char* kNewRecord =
    R"({"isSfxOn":true,"isMusicOn":true,"isVibroOn":true,"playerName":"Player","bestPercentLevels":[],)"
    R"("HarvestedPlantsData":[],"lastOpenLevel":1,"LastOpenLevelId":"","LevelToBest":[],)"
    R"("LeaderboardData":{"Position":0,"Score":0},"CurrentSkinGroup":"","UnlockedSkinGroups":[]})";

class SaveDataTest : public ::testing::Test {
protected:
    // GameData keeps its record in static state, which would otherwise pass from one test to the
    // next. Declared first, this member is built before the plants and destroyed after them, so
    // the last reset runs once they are gone.
    progress_test::CleanGameData clean;
    game::PlantData wheat{"wheat"};
    game::PlantData corn{"corn"};
};

TEST_F(SaveDataTest, AFreshInstallationStartsFromTheNewRecord) {
    GameData::Create();
    ASSERT_NE(GameData::Instance(), nullptr);
    EXPECT_TRUE(GameData::Instance()->IsSfxOn());
    EXPECT_TRUE(GameData::IsVibroOn());
    EXPECT_EQ(GameData::PlayerName(), "Player");
    EXPECT_EQ(GameData::LastOpenLevel(), "");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(GameData::LeaderboardData(), (game::LeaderboardData{0, 0}));
    EXPECT_EQ(GameData::GetHarvestedPlantCount(&wheat), 0);
    EXPECT_FALSE(GameData::IsSkinUnlocked("skins_classic"));
    EXPECT_EQ(GameData::data.ToJson(), kNewRecord);
}

TEST_F(SaveDataTest, TheStoreGivesBackWhatWasSaved) {
    progress_test::TempDir dir;
    GameData::OpenStore(dir.path());
    GameData::Create();
    GameData::GetOrCreateInstance().SetIsSfxOn(false);
    // The name needs care at each step: a letter of two bytes in UTF-8, quotes, a backslash and a
    // line break. The record's text is itself stored as a string under a key, so its escapes must
    // survive that second layer as well.
    GameData::SetPlayerName("Hárvey \"the\" \\reaper\n");
    GameData::SetLastOpenLevel("field_02");
    GameData::AddHarvestedPlant(&wheat, 12);
    GameData::AddHarvestedPlant(&corn, 3);
    // Wheat comes back after corn, so this add has to find the existing entry: 12 + 2 gives the 14
    // expected after the reload.
    GameData::AddHarvestedPlant(&wheat, 2);
    // These are compared for exact equality after the reload, so a text with too few digits would
    // fail: 0.1f and 33.333f have no exact binary form, 1e-7f lies just above the zero that is not
    // kept, and FLT_MAX is the largest finite float.
    const std::vector<float> bests = {0.1f, 33.333f, 99.99f, 1e-7f, FLT_MAX};
    for (std::size_t i = 0; i < bests.size(); ++i)
        GameData::SetBestPercentLevel("L" + std::to_string(i), bests[i]);
    GameData::UnlockSkinGroup("skins_neon");
    GameData::UnlockSkinGroup("skins_farm");
    GameData::SetCurrentSkinGroup("skins_farm");
    GameData::SetLeaderboardData({24680, 135});
    ASSERT_TRUE(GameData::Save().Ok());
    // Comparing the whole text after the reload also covers fields that have no check of their own
    // below.
    std::string saved = GameData::data.ToJson();

    // A new run: a new holder on the same directory.
    GameData::ResetForTests();
    // The store has to be open before Create, which reads the record from it.
    GameData::OpenStore(dir.path());
    GameData::Create();
    EXPECT_EQ(GameData::data.ToJson(), saved);
    EXPECT_FALSE(GameData::Instance()->IsSfxOn());
    EXPECT_EQ(GameData::PlayerName(), "Hárvey \"the\" \\reaper\n");
    EXPECT_EQ(GameData::GetHarvestedPlantCount(&wheat), 14);
    EXPECT_EQ(GameData::GetHarvestedPlantCount(&corn), 3);
    for (std::size_t i = 0; i < bests.size(); ++i)
        EXPECT_EQ(GameData::GetBestPercentOfLevel("L" + std::to_string(i)), bests[i]) << i;
    EXPECT_TRUE(GameData::IsSkinUnlocked("skins_neon"));
    EXPECT_TRUE(GameData::IsSkinUnlocked("skins_farm"));
    EXPECT_EQ(GameData::CurrentSkinGroup(), "skins_farm");
    EXPECT_EQ(GameData::LeaderboardData(), (game::LeaderboardData{24680, 135}));
}

TEST_F(SaveDataTest, WithoutAStoreTheRecordLivesInMemoryForTheRun) {
    GameData::Create();
    GameData::SetPlayerName("Mem");
    EXPECT_TRUE(GameData::Save().Ok());
    // Wiping the live record first proves that Load brings the name back from what Save kept, and
    // not from a value still sitting in GameData::data.
    GameData::data = GameDataSaveObject{};
    GameData::Load();
    EXPECT_EQ(GameData::PlayerName(), "Mem");
}

TEST_F(SaveDataTest, AFailedWriteIsReportedAndTheRecordKeptForALaterSave) {
    // Only opening for write is replaced, so reads still reach the real file system. While the
    // flag is set, the error code is returned without touching the disk; once it is cleared, calls
    // pass through to the base class.
    struct FailingWrites : engine::PrefsFileSystem {
        bool failing = true;
        int OpenForWrite(const std::filesystem::path& path, int& fd) override {
            return failing ? ENOSPC : PrefsFileSystem::OpenForWrite(path, fd);
        }
    };
    progress_test::TempDir dir;
    auto fs = std::make_shared<FailingWrites>();
    GameData::OpenStore(dir.path(), fs);
    GameData::Create();
    GameData::SetPlayerName("Kept");
    engine::LogCapture log;
    // The log is off in a shipped run: the player hears of it through the hub.
    std::vector<std::string> told;
    // The message is copied out during the call, so the checks below do not depend on how long the
    // result behind the pointer lives.
    engine::Disposable telling = game::Hub::SaveFailed.Subscribe(
        [&](const engine::PrefsResult* result) { told.push_back(result->message); });
    engine::PrefsResult failed = GameData::Save();
    // The signal belongs to the hub and outlives this test, while the handler refers to a local
    // vector, so the subscription has to end here.
    telling.Dispose();
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.error, ENOSPC);
    EXPECT_TRUE(log.Contains("GameData:: the save record was not written"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], failed.message);

    // The store shares this object, so clearing the flag takes effect on the next write. The name
    // is not set again: the second Save can only write "Kept" if the failed one left the record
    // alone.
    fs->failing = false;
    EXPECT_TRUE(GameData::Save().Ok());
    GameData::ResetForTests();
    GameData::OpenStore(dir.path());
    GameData::Create();
    EXPECT_EQ(GameData::PlayerName(), "Kept");
}

TEST_F(SaveDataTest, ListsReadInAnyOrderGiveTheSameLookupsAndALaterBestWins) {
    auto a = GameDataSaveObject::FromJson(
        R"({"LevelToBest":[{"Id":"A","Best":10},{"Id":"B","Best":20},{"Id":"A","Best":5}],)"
        R"("UnlockedSkinGroups":["x","y"]})");
    auto b = GameDataSaveObject::FromJson(
        R"({"UnlockedSkinGroups":["y","x","y"],"LevelToBest":[{"Id":"B","Best":20},{"Id":"A","Best":5}]})");
    // FromJson fills the lists, and the lookups are built from them here. In the first text A
    // appears with 10 and then 5, and ends as 5: the later entry wins even when lower, unlike
    // SetBestPercentLevel, which keeps the higher value. The repeated "y" in the second text
    // collapses into one.
    a.RebuildLookups();
    b.RebuildLookups();
    EXPECT_EQ(a.BestLookup.at("A"), 5.0f);
    EXPECT_EQ(a.BestLookup, b.BestLookup);
    EXPECT_EQ(a.UnlockedSkinGroupsLookup, b.UnlockedSkinGroupsLookup);
}

// Each text keeps the defaults of whatever it could not give.
TEST_F(SaveDataTest, DamagedValuesKeepTheirDefaultsAndTheRestIsRead) {
    struct Case {
        const char* text;
        const char* expected; // the record written back
        bool unreadable;
    };
    // The first four texts are refused whole: empty, cut short, not an object, and a byte C3
    // without its UTF-8 continuation. The rest lose only the bad values. A count of 3.0 reads as 3
    // but 1.5 gives 0, and a Score of 2147483648 is one past a 32-bit int. A plant without an id
    // stays with an empty one, while a best that is missing or too large for a float drops its
    // entry. In bestPercentLevels "x" becomes 0 instead of vanishing, so 75 keeps its place.
    const Case cases[] = {
        {"", kNewRecord, true},
        {"{\"isSfxOn\":false", kNewRecord, true},
        {"[1,2,3]", kNewRecord, true},
        {"{\"playerName\":\"\xC3\x28\"}", kNewRecord, true},
        {R"({"isSfxOn":1,"isVibroOn":false,"playerName":7,"lastOpenLevel":"3","future":{"a":[1]}})",
         R"({"isSfxOn":true,"isMusicOn":true,"isVibroOn":false,"playerName":"Player","bestPercentLevels":[],)"
         R"("HarvestedPlantsData":[],"lastOpenLevel":1,"LastOpenLevelId":"","LevelToBest":[],)"
         R"("LeaderboardData":{"Position":0,"Score":0},"CurrentSkinGroup":"","UnlockedSkinGroups":[]})",
         false},
        {R"({"lastOpenLevel":1e300,"LeaderboardData":{"Position":-4,"Score":2147483648},)"
         R"("HarvestedPlantsData":[{"id":"wheat","count":3.0},7,{"count":2},{"id":"corn","count":1.5}],)"
         R"("LevelToBest":[{"Id":"A","Best":1e39},{"Id":"B"},{"Id":"C","Best":50}],)"
         R"("bestPercentLevels":[40,"x",75],"UnlockedSkinGroups":["a",1,null,"b"]})",
         R"({"isSfxOn":true,"isMusicOn":true,"isVibroOn":true,"playerName":"Player","bestPercentLevels":[40,0,75],)"
         R"("HarvestedPlantsData":[{"id":"wheat","count":3},{"id":"","count":2},{"id":"corn","count":0}],)"
         R"("lastOpenLevel":1,"LastOpenLevelId":"","LevelToBest":[{"Id":"C","Best":50}],)"
         R"("LeaderboardData":{"Position":0,"Score":0},"CurrentSkinGroup":"","UnlockedSkinGroups":["a","b"]})",
         false},
        {R"({"LevelToBest":[[[[[[[[1]]]]]]]],"CurrentSkinGroup":"skins_farm"})",
         R"({"isSfxOn":true,"isMusicOn":true,"isVibroOn":true,"playerName":"Player","bestPercentLevels":[],)"
         R"("HarvestedPlantsData":[],"lastOpenLevel":1,"LastOpenLevelId":"","LevelToBest":[],)"
         R"("LeaderboardData":{"Position":0,"Score":0},"CurrentSkinGroup":"skins_farm","UnlockedSkinGroups":[]})",
         false},
    };
    for (const Case& c : cases) {
        GameDataSaveObject::ReadReport report;
        auto record = GameDataSaveObject::FromJson(c.text, &report);
        EXPECT_EQ(record.ToJson(), c.expected) << c.text;
        EXPECT_EQ(report.unreadable, c.unreadable) << c.text;
    }
}

// A record that asks for far more than play can make is cut to the limits, and reads quickly.
TEST_F(SaveDataTest, HugeListsAndTextsAreCutToTheirLimits) {
    const std::size_t n = 100000;
    std::string text = R"({"playerName":")" + std::string(n, 'x') + R"(","CurrentSkinGroup":"skins_farm",)";
    // Each list ends with a comma, so another key must follow the last call; UnlockedSkinGroups
    // closes the object.
    auto list = [&](const char* key, const std::string& entry) {
        text += std::string("\"") + key + "\":[";
        for (std::size_t i = 0; i < n; ++i) text += (i ? "," : "") + entry;
        text += "],";
    };
    list("HarvestedPlantsData", R"({"id":"wheat","count":1})");
    list("LevelToBest", R"({"Id":"A","Best":5})");
    list("bestPercentLevels", "12.5");
    text += R"("UnlockedSkinGroups":["a","b"]})";
    GameDataSaveObject::ReadReport report;
    auto record = GameDataSaveObject::FromJson(text, &report);
    EXPECT_FALSE(report.unreadable);
    // A text over the limit is not shortened but falls back to its default, whereas a long list
    // keeps its first 1024 entries. The skin fields around the oversized values show that reading
    // carries on past them.
    EXPECT_EQ(record.playerName, "Player");
    EXPECT_EQ(record.CurrentSkinGroup, "skins_farm");
    EXPECT_EQ(record.HarvestedPlantsData.size(), GameDataSaveObject::MaxEntries);
    EXPECT_EQ(record.LevelToBest.size(), GameDataSaveObject::MaxEntries);
    EXPECT_EQ(record.bestPercentLevels.size(), GameDataSaveObject::MaxEntries);
    EXPECT_EQ(record.UnlockedSkinGroups, (std::vector<std::string>{"a", "b"}));
    EXPECT_THAT(report.problems,
                ::testing::Contains(HasSubstr("/HarvestedPlantsData: 100000 entries, only the first 1024")));
    EXPECT_THAT(report.problems,
                ::testing::Contains(HasSubstr("/playerName: a text of 100000 bytes, at most 1024")));
}

TEST_F(SaveDataTest, AnUnreadableStoredTextIsKeptAsideNotOverwritten) {
    progress_test::TempDir dir;
    GameData::OpenStore(dir.path());
    // The broken record is written straight into the store, so the store itself is sound and only
    // the text inside it fails to parse.
    GameData::Store()->SetString("gamedata", "{\"playerName\":\"Lost");
    engine::LogCapture log;
    GameData::Create();
    EXPECT_EQ(GameData::data.ToJson(), kNewRecord);
    EXPECT_TRUE(log.Contains("GameData:: the save record is unreadable (not a JSON text: "));
    ASSERT_TRUE(GameData::Save().Ok());
    EXPECT_EQ(GameData::Store()->GetString(GameData::UNREADABLE_KEY), "{\"playerName\":\"Lost");
    EXPECT_EQ(GameData::Store()->GetString("gamedata"), kNewRecord);
}

TEST_F(SaveDataTest, ABestPercentageIsKeptOnlyWhenItBeatsTheStoredOne) {
    GameData::SetBestPercentLevel("A", 0);
    // Looking into BestLookup shows that no entry was made at all, which a returned value of 0
    // might not tell apart.
    EXPECT_EQ(GameData::data.BestLookup.count("A"), 0u);
    GameData::SetBestPercentLevel("A", 40);
    GameData::SetBestPercentLevel("A", 30);
    // Infinity would win a plain comparison with 40, so being higher is not enough: the value must
    // be finite too.
    GameData::SetBestPercentLevel("A", INFINITY);
    GameData::SetBestPercentLevel("A", NAN);
    EXPECT_EQ(GameData::GetBestPercentOfLevel("A"), 40.0f);
    GameData::SetBestPercentLevel("A", 40.5f);
    EXPECT_EQ(GameData::GetBestPercentOfLevel("A"), 40.5f);
}

TEST_F(SaveDataTest, HarvestedEntriesMatchOnlyByANonEmptyId) {
    GameData::data = GameDataSaveObject::FromJson(
        R"({"HarvestedPlantsData":[{"id":"","count":9},{"id":"corn","count":4}]})");
    game::PlantData unnamed{""};
    // The record does hold an entry with an empty id and a count of 9, yet a plant with an empty
    // id must not be matched to it.
    EXPECT_EQ(GameData::GetPlantDataFor(&unnamed), nullptr);
    EXPECT_EQ(GameData::GetPlantDataFor(nullptr), nullptr);
    EXPECT_EQ(GameData::GetHarvestedPlantCount(&corn), 4);
    GameData::AddHarvestedPlant(&unnamed, 5); // would be lost: refused
    // The sum 4 + 2147483647 does not fit an int, so the count stops at the largest value instead
    // of wrapping to a negative one.
    GameData::AddHarvestedPlant(&corn, 2147483647);
    EXPECT_EQ(GameData::HarvestedPlants().size(), 2u);
    EXPECT_EQ(GameData::GetHarvestedPlantCount(&corn), 2147483647);
}

TEST_F(SaveDataTest, WritingTheSettingsAndTheLeaderboardFiresTheirSignals) {
    std::vector<bool> sfx;
    std::vector<game::LeaderboardData> boards;
    auto s1 = game::Hub::SFXMuteStateChanged.Subscribe([&](bool on) { sfx.push_back(on); });
    auto s2 = game::Hub::WorldLeaderboardDataChanged.Subscribe([&](game::LeaderboardData* d) {
        boards.push_back(*d);
        // The signal hands out the address of the live record's own field, not of a temporary, and
        // the handler already sees the new values there.
        EXPECT_EQ(d, &GameData::data.LeaderboardData);
    });
    GameData& holder = GameData::GetOrCreateInstance();
    holder.SetIsSfxOn(true); // unchanged, still told
    holder.SetIsSfxOn(false);
    GameData::SetLeaderboardData({77, 5});
    // Both handlers refer to local vectors and the hub's signals outlive the test, so they are
    // released before it ends.
    s1.Dispose();
    s2.Dispose();
    EXPECT_EQ(sfx, (std::vector<bool>{true, false}));
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0], (game::LeaderboardData{77, 5}));
}

} // namespace
