/*
 * Drives the skin system through hub events and checks the selected group and variant, the saved
 * progress, the calls to the menu and the skins handed to bots. A catalogue is built in memory and
 * given to the component before the scene runs its pending starts, because starting is when the
 * saved group is read and a variant chosen. Selection, bot cycle and progress are process-wide, so
 * the fixture resets them, as do the loops that start several systems in one test. The random
 * generator is seeded to keep runs repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/skins/SkinGroupList.h"
#include "game/skins/SkinSystem.h"

using namespace game;

namespace {

// Groups "A", "B", ... of `skins` skins each; skin j of group g is "g<j>" with a colour of its own.
std::shared_ptr<SkinGroupList> MakeCatalogue(int groups, int skins) {
    // MakeCatalogue(3, 4) gives groups A, B and C with skins A0 to C3. The colour depends on the
    // variant index alone, so A1 and B1 look the same. At least one group is needed, since the
    // first becomes the default, and the ids are single letters that tests cut off with substr.
    auto list = std::make_shared<SkinGroupList>();
    for (int g = 0; g < groups; ++g) {
        std::string id(1, static_cast<char>('A' + g));
        auto& group = list->AddGroup(std::make_unique<SkinGroup>(id));
        for (int j = 0; j < skins; ++j) {
            auto& skin = group.AddSkin(std::make_unique<SkinData>(id + std::to_string(j)));
            skin.Color = {0.1f * static_cast<float>(j), 0.5f, 1.0f, 1.0f};
        }
    }
    list->DefaultSkinGroup = list->AllGroups().front().get();
    return list;
}

// One call made to the menu's skin callback. The id is copied, so records stay readable after
// their catalogue is gone.
struct MenuCall {
    std::string skin;
    bool show;
};

class SkinSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleSink(false);
        GameData::ResetForTests();
        SkinSystem::ResetForTests();
        engine::Random::InitState(7);
        // Subscribed before any system exists, so the announcement made during start is counted.
        ready = Hub::SkinSystemReady.Subscribe([this](const engine::Unit&) { ++readyCount; });
    }
    void TearDown() override {
        // The handler captures the fixture, so it has to be gone before the fixture is.
        ready.Dispose();
        SkinSystem::ResetForTests();
        GameData::ResetForTests();
    }
    // The catalogue and callback are set between adding the component and running its start, which
    // needs both. Tests that want a saved group must store it before calling this.
    SkinSystem& StartSystem(std::shared_ptr<SkinGroupList> list) {
        system = &scene.CreateGameObject("Skins").AddComponent<SkinSystem>();
        system->skinGroupList = std::move(list);
        system->setMenuSkin = [this](SkinGroup&, SkinData& skin, bool show) {
            menu.push_back({skin.Id(), show});
        };
        scene.RunPendingStarts();
        return *system;
    }
    // An empty string stands for no selection, so a failed comparison prints instead of
    // dereferencing null.
    static std::string CurrentGroupId() {
        return SkinSystem::CurrentSkinGroup() ? SkinSystem::CurrentSkinGroup()->Id() : "";
    }
    // Levels "L1".."Ln"; groups[i] is what level i + 1 unlocks ("" for nothing).
    static LevelsSettings MakeLevels(const std::vector<std::string>& groups) {
        LevelsSettings settings;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            LevelData level;
            level.LevelId = "L" + std::to_string(i + 1);
            level._skinGroupToUnlock = groups[i];
            // The level is copied into the list on the next line, so its fields and summaries have
            // to be complete by now. Init follows once all levels are in.
            level.RefreshSummaries();
            settings.levels.push_back(level);
        }
        settings.Init();
        return settings;
    }

    engine::Scene scene;
    SkinSystem* system = nullptr;
    std::vector<MenuCall> menu;
    engine::Disposable ready;
    int readyCount = 0;
};

} // namespace

TEST_F(SkinSystemTest, AFirstRunSelectsTheDefaultGroupAtAVariantOtherThanTheFirst) {
    // With four evenly drawn variants, a pick that allowed index 0 would still miss it with one
    // seed three times in four; over 25 seeds the chance falls below 0.1 percent. The fixture's
    // setup ran just once, so each round repeats the resets.
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        GameData::ResetForTests();
        SkinSystem::ResetForTests();
        engine::Random::InitState(seed);
        menu.clear();
        readyCount = 0;
        // A scene per round, so the previous round's system is destroyed before the next one
        // starts.
        engine::Scene local;
        auto& s = local.CreateGameObject("Skins").AddComponent<SkinSystem>();
        s.skinGroupList = MakeCatalogue(3, 4);
        s.setMenuSkin = [this](SkinGroup&, SkinData& skin, bool show) { menu.push_back({skin.Id(), show}); };
        local.RunPendingStarts();

        ASSERT_EQ(CurrentGroupId(), "A");
        EXPECT_NE(SkinSystem::CurrentSkinIndex(), 0) << "seed " << seed;
        EXPECT_EQ(SkinSystem::CurrentSkin()->Id(), "A" + std::to_string(SkinSystem::CurrentSkinIndex()));
        EXPECT_EQ(SkinSystem::PlayerColor(), SkinSystem::CurrentSkin()->Color);
        EXPECT_TRUE(GameData::IsSkinUnlocked("A"));
        EXPECT_FALSE(GameData::IsSkinUnlocked("B"));
        EXPECT_EQ(GameData::CurrentSkinGroup(), "A");
        // Starting makes exactly one menu call, with show set.
        ASSERT_EQ(menu.size(), 1u);
        EXPECT_TRUE(menu[0].show);
        EXPECT_EQ(readyCount, 1);
    }
}

TEST_F(SkinSystemTest, TheSavedGroupIsSelectedAndAnUnknownOneFallsBackToTheDefault) {
    struct Case {
        const char* saved;
        const char* selected;
    };
    // Empty stands for a player with nothing saved, and the third for a save naming a group the
    // catalogue does not have.
    for (const Case& c : {Case{"B", "B"}, Case{"", "A"}, Case{"retired_group", "A"}}) {
        SkinSystem::ResetForTests();
        GameData::SetCurrentSkinGroup(c.saved);
        engine::Scene local;
        auto& s = local.CreateGameObject("Skins").AddComponent<SkinSystem>();
        s.skinGroupList = MakeCatalogue(3, 4);
        local.RunPendingStarts();
        EXPECT_EQ(CurrentGroupId(), c.selected) << c.saved;
        // The fallback is written back to the save, so an unknown name does not linger there.
        EXPECT_EQ(GameData::CurrentSkinGroup(), c.selected) << c.saved;
    }
}

TEST_F(SkinSystemTest, EachVisitOfTheMenuGivesANewVariantOfTheSavedGroup) {
    GameData::SetCurrentSkinGroup("B");
    StartSystem(MakeCatalogue(3, 4));
    for (int visit = 0; visit < 20; ++visit) {
        // Only neighbouring visits have to differ. Over 20 visits with four variants, earlier ones
        // are bound to return.
        int before = SkinSystem::CurrentSkinIndex();
        Hub::MainMenuEntered.Fire();
        EXPECT_NE(SkinSystem::CurrentSkinIndex(), before);
        EXPECT_EQ(CurrentGroupId(), "B");
        EXPECT_EQ(GameData::CurrentSkinGroup(), "B");
    }
    EXPECT_TRUE(std::all_of(menu.begin(), menu.end(), [](const MenuCall& m) { return m.show; }));
}

TEST_F(SkinSystemTest, ChangingTheGroupKeepsTheVariantIndex) {
    auto list = MakeCatalogue(3, 4);
    StartSystem(list);
    int index = SkinSystem::CurrentSkinIndex();
    // The flag travels through to the menu callback as its show argument, which the check on the
    // last call below relies on.
    Hub::ChangeSkinTo.Fire(list->GetGroupById("C"), false);
    EXPECT_EQ(CurrentGroupId(), "C");
    EXPECT_EQ(SkinSystem::CurrentSkinIndex(), index);
    EXPECT_EQ(SkinSystem::CurrentSkin()->Id(), "C" + std::to_string(index));
    EXPECT_EQ(GameData::CurrentSkinGroup(), "C");
    EXPECT_FALSE(menu.back().show);
    // A locked group too: the skin screen offers only unlocked ones, the catalogue does not check.
    EXPECT_FALSE(GameData::IsSkinUnlocked("C"));

    // Opened after the valid change, so the single warning belongs to the null group. The
    // selection must survive it.
    engine::LogCapture log;
    Hub::ChangeSkinTo.Fire(nullptr, true);
    EXPECT_EQ(CurrentGroupId(), "C");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(SkinSystemTest, BotsGetEveryIndexButThePlayersOnceACycle) {
    // Five variants less the player's leave four free, exactly as many as the bots drawn in a
    // cycle.
    auto list = MakeCatalogue(4, 5);
    StartSystem(list);
    std::set<std::string> groupsSeen;
    for (int cycle = 0; cycle < 30; ++cycle) {
        Hub::MainMenuEntered.Fire(); // a new cycle and a new player index
        const int player = SkinSystem::CurrentSkinIndex();
        std::vector<int> indexes;
        for (int bot = 0; bot < 4; ++bot) {
            SkinData* skin = SkinSystem::GetRandomSkinNoRepeat();
            ASSERT_NE(skin, nullptr);
            groupsSeen.insert(skin->Id().substr(0, 1));
            indexes.push_back(std::stoi(skin->Id().substr(1)));
        }
        // Bots come in random order. Sorting and comparing whole lists shows that each free index
        // came once: with the player on 2 the bots must hold 0, 1, 3 and 4.
        std::sort(indexes.begin(), indexes.end());
        std::vector<int> expected;
        for (int i = 0; i < 5; ++i)
            if (i != player) expected.push_back(i);
        EXPECT_EQ(indexes, expected) << "player on " << player;
        // More bots than free variants: a new cycle begins; indexes repeat, never the player's.
        engine::LogCapture log;
        // The four free indexes are used up, so the first extra draw already needs a new cycle,
        // and six draws run past the end of that one too.
        for (int extra = 0; extra < 6; ++extra)
            EXPECT_NE(std::stoi(SkinSystem::GetRandomSkinNoRepeat()->Id().substr(1)), player);
        EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
    }
    // Bots draw from every group, locked ones included.
    EXPECT_EQ(groupsSeen, (std::set<std::string>{"A", "B", "C", "D"}));
}

TEST_F(SkinSystemTest, UnlockingAFieldWithAGroupSelectsItAtANewVariant) {
    auto list = MakeCatalogue(3, 4);
    StartSystem(list);
    // Level numbers count from 1, so the group "B" at position 1 of the list belongs to level 2.
    LevelsSettings levels = MakeLevels({"", "B", ""});
    // Puts an index into the bot cycle, so finding the cycle empty after the unlock means it was
    // cleared.
    SkinSystem::GetRandomSkinNoRepeat();
    ASSERT_FALSE(SkinSystem::UsedIndexes().empty());

    int index = SkinSystem::CurrentSkinIndex();
    Hub::LevelUnlocked.Fire(levels.GetLevelDataAt(2));
    EXPECT_TRUE(GameData::IsSkinUnlocked("B"));
    EXPECT_EQ(CurrentGroupId(), "B");
    EXPECT_NE(SkinSystem::CurrentSkinIndex(), index);
    EXPECT_TRUE(menu.back().show);
    EXPECT_TRUE(SkinSystem::UsedIndexes().empty());

    // A field without a group, or none at all: only the bot cycle starts again.
    SkinSystem::GetRandomSkinNoRepeat();
    SkinData* skin = SkinSystem::CurrentSkin();
    // Neither event may touch the selection, so the number of menu calls has to stay as it is
    // here.
    std::size_t calls = menu.size();
    Hub::LevelUnlocked.Fire(levels.GetLevelDataAt(3));
    Hub::LevelUnlocked.Fire(nullptr);
    EXPECT_EQ(SkinSystem::CurrentSkin(), skin);
    EXPECT_EQ(menu.size(), calls);
    EXPECT_TRUE(SkinSystem::UsedIndexes().empty());
}

TEST_F(SkinSystemTest, TheLevelCatalogueUnlocksTheGroupsOfEveryOpenField) {
    struct Case {
        const char* lastOpen;
        std::set<std::string> unlocked;
    };
    // The levels unlock B, nothing, C, D and nothing in turn, and the default A is open
    // regardless. L3 opens B and C; an empty name counts as the first level alone and gives B; an
    // unknown name opens no level's group.
    for (const Case& c : {Case{"L3", {"A", "B", "C"}}, Case{"", {"A", "B"}}, Case{"L5", {"A", "B", "C", "D"}},
                          Case{"unknown", {"A"}}}) {
        GameData::ResetForTests();
        SkinSystem::ResetForTests();
        GameData::SetLastOpenLevel(c.lastOpen);
        engine::Scene local;
        auto& s = local.CreateGameObject("Skins").AddComponent<SkinSystem>();
        s.skinGroupList = MakeCatalogue(4, 3);
        // Passed on by address, so it must stay alive until the starts have run.
        LevelsSettings levels = MakeLevels({"B", "", "C", "D", ""});
        Hub::SetupLevelSettings.Fire(&levels); // before the skins start, as in the game scene
        local.RunPendingStarts();
        std::set<std::string> unlocked;
        for (const char* id : {"A", "B", "C", "D"})
            if (GameData::IsSkinUnlocked(id)) unlocked.insert(id);
        EXPECT_EQ(unlocked, c.unlocked) << c.lastOpen;
    }
}

TEST(SkinGroup, ARandomPickDiffersFromTheGivenIndex) {
    engine::Log::SetConsoleSink(false);
    engine::Random::InitState(3);
    auto list = MakeCatalogue(1, 3);
    SkinGroup& group = *list->AllGroups().front();
    std::set<int> seen;
    // The index goes in as the one to avoid and comes back as the one picked. i % 3 offers each
    // index in turn as the one to avoid.
    for (int i = 0; i < 200; ++i) {
        int index = i % 3;
        const int given = index;
        SkinData* skin = group.PickRandomNoRepeat(index);
        EXPECT_NE(index, given);
        EXPECT_EQ(skin, group.GetSkinAt(index));
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 3u);
    engine::LogCapture log;
    // 3 is one past the last skin and -1 lies before the first. Both give null and log one error
    // apiece.
    EXPECT_EQ(group.GetSkinAt(3), nullptr);
    EXPECT_EQ(group.GetSkinAt(-1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

    // With a single skin there is no other index to move to, so the pick returns that skin and
    // leaves the index at 0.
    SkinGroup single("single");
    single.AddSkin(std::make_unique<SkinData>("only"));
    int index = 0;
    EXPECT_EQ(single.PickRandomNoRepeat(index)->Id(), "only");
    EXPECT_EQ(index, 0);
}

TEST(SkinGroupList, LookupsLetALaterGroupWinAndPicksCoverEveryGroup) {
    engine::Random::InitState(5);
    SkinGroupList list;
    SkinGroup& first = list.AddGroup(std::make_unique<SkinGroup>("x"));
    list.AddGroup(std::make_unique<SkinGroup>("y"));
    EXPECT_EQ(list.GetGroupById("x"), &first);
    // The second "x" takes over the lookup by id but does not remove the first from the list. That
    // is why the picks below must find three groups, told apart by address.
    SkinGroup& later = list.AddGroup(std::make_unique<SkinGroup>("x"));
    EXPECT_EQ(list.GetGroupById("x"), &later);
    EXPECT_EQ(list.GetGroupById("z"), nullptr);
    std::set<SkinGroup*> picked;
    for (int i = 0; i < 100; ++i) picked.insert(list.PickRandom());
    EXPECT_EQ(picked.size(), 3u);
    // An empty list gives null instead of drawing from a range of nothing.
    EXPECT_EQ(SkinGroupList().PickRandom(), nullptr);
}
