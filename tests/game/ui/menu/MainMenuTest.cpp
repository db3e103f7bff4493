// The main menu in the whole game scene, worked by a finger through the engine's input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ScreensWorld.h"
#include "TestFullDisk.h"
#include "TestTempDir.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/flow/IngameManager.h"
#include "game/presentation/debug/DebugOptions.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/skins/SkinGroup.h"
#include "game/ui/menu/ExitPopup.h"
#include "game/ui/menu/MainMenuLevels.h"
#include "game/ui/menu/MainMenuUI.h"
#include "game/ui/menu/MenuLevel.h"
#include "game/ui/menu/PlantItemUI.h"
#include "game/ui/menu/SettingsPanel.h"
#include "game/ui/menu/UnlockNextFieldUI.h"
#include "game/ui/screens/SaveNotice.h"

using namespace game;
using engine::Vector2;
using uitest::ScreensWorld;

namespace {

// The menu of a fresh game whose last open field is `lastOpen`, its input open.
struct MenuWorld {
    // Declared first and so destroyed last: the menu pointer and the subscriptions below depend on
    // this world.
    ScreensWorld w;
    MainMenuUI* menu = nullptr;
    int flied = 0, unlocked = 0;
    engine::CompositeDisposable subs;

    // The world comes up with its menu already open on a fresh record. Writing the last open field
    // does not move that menu, so a match without a result is played to make it read the record
    // again.
    explicit MenuWorld(int lastOpen = 1) {
        subs.Add(Hub::PlantFlied.Subscribe([this](const engine::Unit&) { ++flied; }));
        subs.Add(Hub::LevelUnlocked.Subscribe([this](LevelData*) { ++unlocked; }));
        menu = w.Find<MainMenuUI>();
        GameData::SetLastOpenLevel(Level(lastOpen).LevelId);
        // Back in the menu, now that the record says so.
        ComeBack(nullptr);
        Settle();
    }
    ~MenuWorld() { subs.Dispose(); }

    MainMenuLevels& List() { return *menu->mainMenuLevels; }
    // Fields are numbered from 1 here and in SelectedLevel, while GotoLevel takes an index from 0;
    // hence the "- 1" at its calls.
    LevelData& Level(int number) { return *w.built.levels->GetLevelDataAt(number); }
    // The condition is tested before the first frame, so a menu that is still idle returns at once
    // without running any. Running out of time is not reported either; the checks that follow have
    // to catch it.
    void Settle(float most = 20) {
        w.RunUntil([this] { return !List().IsMoving() && !menu->InputBlocked(); }, most);
    }
    // A match ends with `plants` earned (none: no result to count); back in the menu they are counted.
    void ComeBack(const PlantCountMap* plants) {
        w.StartMatch();
        w.gm->ForceTimeout();
        w.RunUntil([this] { return w.gm->CurrentState() == GameState::GameOver; });
        // The result is set between the end of the match and the return to the menu: it replaces
        // what the match itself left, and the menu counts it on the way in. A score of -1 with no
        // plants stands for no result.
        IngameManager::Instance()->SetLevelResult(plants ? 10 : -1, plants);
        w.gm->ShowMainMenu();
    }
};

} // namespace

TEST(MainMenuTest, EarnedPlantsFlyAtMostTwentyIconsAndTheCounterStopsAtTheRequiredCount) {
    // Field 2 asks for 40 wheat.
    struct Case {
        int before, earned, icons, highestShown, fieldsOpened;
    };
    // With 30 earned from 0, 20 icons carry the 30 and the field stays shut. With 25 held, 30 more
    // make 55, but the counter stops at the 40 asked and the field opens. A single plant flies as
    // a single icon.
    for (Case c : {Case{0, 30, 20, 30, 0}, Case{25, 30, 20, 40, 1}, Case{0, 1, 1, 1, 0}}) {
        SCOPED_TRACE(c.before * 100 + c.earned);
        MenuWorld m;
        PlantData* wheat = m.Level(2).unlockPlants.at(0).PlantData;
        // What was held before goes straight into the record, so only the earned plants have icons
        // to fly.
        GameData::AddHarvestedPlant(wheat, c.before);
        PlantCountMap plants;
        plants[wheat] = c.earned;
        m.ComeBack(&plants);
        PlantItemUI* slot = m.menu->unlockNextFieldUI->slots.at(0).Get();
        int highest = 0;
        m.w.RunUntil(
            [&] {
                // The condition runs before each frame, which makes it the place to sample the
                // counter. The plant is checked because the slot can turn to another one once the
                // field opens.
                if (slot->PlantType() == wheat) highest = std::max(highest, slot->ShownCount());
                // Waiting for a first icon keeps the run from ending before the counting has
                // begun, when nothing is being allocated yet.
                return m.flied > 0 && !m.menu->AllocatingPlants() && !m.menu->InputBlocked();
            },
            15);
        EXPECT_EQ(m.flied, c.icons);
        EXPECT_EQ(highest, c.highestShown);
        EXPECT_EQ(m.unlocked, c.fieldsOpened);
        // Opening the field clears the whole count: of the 55 wheat in the second case none is
        // left, not 15. Without an opening the sum stays.
        EXPECT_EQ(GameData::GetHarvestedPlantCount(wheat), c.fieldsOpened ? 0 : c.before + c.earned);
        EXPECT_EQ(m.List().SelectedLevel(), 1 + c.fieldsOpened);
    }
}

TEST(MainMenuTest, OpeningTheLastFieldGrowsItsCropHidesThePanelAndAnnouncesNothing) {
    MenuWorld m(11);
    const int last = m.w.built.levels->LevelsCount();
    ASSERT_EQ(last, 12);
    PlantCountMap plants;
    // Exactly the required count of each plant, the least that opens the field.
    for (const UnlockPlantInfo& need : m.Level(last).unlockPlants) plants[need.PlantData] = need.count;
    m.ComeBack(&plants);
    // Settle could return before the flight starts, so the first icon is awaited separately.
    m.w.RunUntil([&] { return m.flied > 0; }, 5);
    m.Settle();

    EXPECT_EQ(GameData::LastOpenLevel(), m.Level(last).LevelId);
    EXPECT_EQ(m.unlocked, 0);
    EXPECT_EQ(m.List().SelectedLevel(), last);
    // With field 12 open there is no next field whose needs the panel could show.
    EXPECT_FALSE(m.menu->unlockNextFieldUI->gameObject().activeSelf());
    EXPECT_TRUE(m.List().ViewFor(last)->PlantShown());
    EXPECT_FALSE(m.menu->InputBlocked());
}

TEST(MainMenuTest, ADragDownByAnyAmountSelectsTheNextFieldAndUpAtTheFirstStaysThere) {
    struct Case {
        int from;
        float pixels; // screen pixels a frame, over 8 frames; down is negative
        int expected;
    };
    // With all twelve fields open, no drag in the table runs into a locked one. The world is
    // shared, so each case first returns to its own starting field.
    MenuWorld m(12);
    for (Case c : {Case{1, -2, 2}, Case{1, -15, 2}, Case{1, -90, 2}, Case{1, 40, 1}, Case{4, 10, 3}}) {
        SCOPED_TRACE(c.pixels);
        m.List().GotoLevel(c.from - 1);
        m.Settle();
        ASSERT_EQ(m.List().SelectedLevel(), c.from);
        // The finger moves by the drift eight times before it lifts: -2 makes 16 pixels in all and
        // -90 makes 720, and both go just one field on.
        m.w.Press({270, 600}, 8, {0, c.pixels});
        m.Settle();
        EXPECT_EQ(m.List().SelectedLevel(), c.expected);
    }
}

TEST(MainMenuTest, PlayStartsTheSelectedOpenFieldAndALockedOneScrollsBackToTheLastOpen) {
    struct Case {
        int lastOpen, shown;
    };
    for (Case c : {Case{3, 2}, Case{3, 5}}) {
        SCOPED_TRACE(c.shown);
        MenuWorld m(c.lastOpen);
        m.List().GotoLevel(c.shown - 1);
        m.Settle();
        ASSERT_EQ(m.List().SelectedLevel(), c.shown);

        m.w.Press(*m.menu->playButton);
        // An open field is played as shown. For field 5 with 3 open, the smaller number wins: the
        // one press scrolls back to 3 and then starts the match there, without a second press.
        const int expected = std::min(c.shown, c.lastOpen);
        m.w.RunUntil([&] { return m.w.gm->CurrentState() == GameState::GamePlay; }, 5);
        EXPECT_EQ(m.w.gm->CurrentState(), GameState::GamePlay);
        EXPECT_EQ(IngameManager::Instance()->CurrentLevelId(), m.Level(expected).LevelId);
        EXPECT_EQ(m.List().SelectedLevel(), expected);
    }
}

TEST(MainMenuTest, ANameKeepsOnlyTheAllowedCharactersAndABlankOneKeepsThePreviousName) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    MenuWorld m;
    engine::InputField& field = *m.menu->nameInputField;
    engine::UIRouter& router = m.w.built.screens.ui->router();
    GameData::SetPlayerName("Tess");
    // The first three entries are blank and leave the old name; the others lose what is not
    // allowed and keep the rest in order. The "c" is a literal of its own because a hex escape
    // swallows every hex digit after it, so joined to \x80 it would become part of that escape.
    for (Case c : {Case{"   ", "Tess"}, Case{"", "Tess"}, Case{"\xC2\xA0 \xE3\x80\x80", "Tess"},
                   Case{"Ab\xF0\x9F\x98\x80"
                        "c",
                        "Abc"},
                   Case{"\xE5\x90\x8D\xE5\x89\x8Dx", "x"},
                   Case{"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xE2\x80\x94\xC2\xBD\xD9\xA3",
                        "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xE2\x80\x94\xC2\xBD\xD9\xA3"},
                   Case{"caf\xC3\xA9!", "caf!"}}) {
        SCOPED_TRACE(c.typed);
        // The case before has stored its own name, so the one to fall back on is put back each
        // time.
        GameData::SetPlayerName("Tess");
        engine::Vector2 corners[4];
        field.GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
        // Corners 0 and 2 lie opposite each other, so half their sum is the middle of the field.
        m.w.Press((corners[0] + corners[2]) * 0.5f);
        ASSERT_TRUE(field.isFocused());
        // Emptied after the focus, so the text holds just what this case puts in.
        field.SetText("");
        router.FeedText(c.typed);
        // Pasted past the typing filter, the text is cleaned all the same.
        field.SetText(field.text() + c.typed);
        router.FeedKey(engine::UIKey::Return);
        m.w.Frame();
        EXPECT_FALSE(field.isFocused());
        // The text goes in twice, once typed and once set directly, so a kept "Abc" ends as
        // "AbcAbc". The blank cases fall back to a single "Tess".
        const std::string kept = c.kept == std::string("Tess") ? "Tess" : std::string(c.kept) + c.kept;
        EXPECT_EQ(GameData::PlayerName(), kept);
        EXPECT_EQ(field.text(), kept);
    }
}

TEST(MainMenuTest, ARecordNamingAFieldThatIsGoneOpensTheNearestValidFieldAndSaysSoOnce) {
    struct Case {
        bool goneLastOpen;
        int shown;
    };
    // A last open field that is gone leaves just the first one open. If only the field last played
    // is gone, the menu falls back to the last open one, field 3.
    for (Case c : {Case{true, 1}, Case{false, 3}}) {
        SCOPED_TRACE(c.goneLastOpen);
        engine::Log::SetForcedOn(true);
        MenuWorld m(3);
        // The capture starts once the world is up, so the lines counted below come from the two
        // visits.
        engine::LogCapture log;
        for (int visit = 0; visit < 2; ++visit) {
            if (c.goneLastOpen) GameData::SetLastOpenLevel("field_gone");
            m.w.StartMatch();
            m.w.gm->ForceTimeout();
            m.w.RunUntil([&] { return m.w.gm->CurrentState() == GameState::GameOver; });
            // Set after the match has ended, so the match itself runs on a field that exists and
            // only the menu meets the missing one.
            if (!c.goneLastOpen) IngameManager::Instance()->SetCurrentLevelId("field_gone");
            m.w.gm->ShowMainMenu();
            m.Settle();
            EXPECT_EQ(m.List().SelectedLevel(), c.shown);
            // Play would name a field before the next match.
            IngameManager::Instance()->SetCurrentLevelId(m.Level(1).LevelId);
        }
        int mentions = 0;
        for (const auto& line : log.Lines()) mentions += line.text.find("field_gone") != std::string::npos;
        // The catalogue's start would have named a last open field that was gone at launch.
        EXPECT_EQ(mentions, c.goneLastOpen ? 0 : 1);
        // The missing id is cleared from the record and not replaced by the first field's, so an
        // empty value means that no field is recorded.
        EXPECT_EQ(GameData::LastOpenLevel().empty(), c.goneLastOpen);
        engine::Log::SetForcedOn(false);
    }
}

TEST(MainMenuTest, TheDebugPageOpensFieldsThroughTheMenuOnlyWhileTheMenuIsOnTop) {
    MenuWorld m;
    DebugOptions& page = *DebugOptions::Current();
    page.UnlockNextLevel();
    m.Settle();
    EXPECT_EQ(m.menu->LastOpenLevelNumber(), 2);
    // Opening a field directly announces it like one that was earned.
    EXPECT_EQ(m.unlocked, 1);
    EXPECT_EQ(m.List().SelectedLevel(), 2);

    // This one goes through the plants, which is why icons have to fly.
    page.LevelUnlockDebug();
    m.Settle();
    EXPECT_EQ(m.menu->LastOpenLevelNumber(), 3) << "exactly what field 3 asks opens it";
    EXPECT_GT(m.flied, 0);

    page.LevelUnlockRandomDebug();
    m.Settle();
    const int opened = m.menu->LastOpenLevelNumber();
    // The amounts are random, from 1 up to what field 4 asks of each plant. If they all hit the
    // maximum the field opens, otherwise it stays at 3, so both outcomes are valid. The amounts
    // are checked only if it stayed shut, because opening spends them.
    EXPECT_TRUE(opened == 3 || opened == 4);
    if (opened == 3)
        for (const UnlockPlantInfo& need : m.Level(4).unlockPlants) {
            EXPECT_GE(GameData::GetHarvestedPlantCount(need.PlantData), 1);
            EXPECT_LE(GameData::GetHarvestedPlantCount(need.PlantData), need.count);
        }

    m.w.StartMatch();
    page.UnlockNextLevel();
    // Time enough for a late reaction to show, where a check right after the call could pass too
    // early.
    m.w.RunFor(1);
    EXPECT_EQ(m.menu->LastOpenLevelNumber(), opened) << "in a match the menu is not on top";
}

TEST(MainMenuTest, AFieldThatBringsASkinGroupOpensAGiftUnlessTheSkinScreenIsOpen) {
    for (bool skinScreen : {false, true}) {
        SCOPED_TRACE(skinScreen);
        MenuWorld m;
        int gifts = 0;
        std::string group;
        m.subs.Add(Hub::GiftOpen.Subscribe([&](const auto& v) {
            ++gifts;
            group = v.X1 ? v.X1->Id() : "";
        }));
        ASSERT_TRUE(m.Level(2).HasSkinGroupToUnlock());
        DebugOptions::Current()->UnlockNextLevel();
        m.w.RunUntil([&] { return !m.List().IsMoving(); });
        // The gift comes a moment after the list has stopped. The skin screen is reported open
        // within that gap, so it is the gift's own check at the end of the wait that is tested.
        if (skinScreen) Hub::SkinScreenOpened.Fire();
        m.w.RunFor(1.5f);
        EXPECT_EQ(gifts, skinScreen ? 0 : 1);
        EXPECT_EQ(group, skinScreen ? "" : m.Level(2).SkinGroupToUnlock());
        if (skinScreen) Hub::SkinScreenClosed.Fire();
    }
}

TEST(MainMenuTest, SettingsFlipSoundAndVibrationAndExitAsksFirstThenSavesAndQuits) {
    MenuWorld m;
    SettingsPanel& settings = *m.menu->settingsPanel;
    ExitPopup& popup = *m.w.Find<ExitPopup>();
    // A press aims at where the button is on screen at that moment, so the panel must have
    // finished sliding before its buttons are used.
    auto open = [&] {
        m.w.Press(*settings.settingsButton);
        m.w.RunUntil([&] { return settings.IsShown() && !settings.IsTweening(); }, 2);
    };
    open();
    // The starting values are read and not assumed, so the test holds whatever the defaults are.
    const bool sound = GameData::data.isSfxOn, vibration = GameData::IsVibroOn();
    m.w.Press(*settings.soundButton);
    m.w.Press(*settings.vibrationButton);
    EXPECT_EQ(GameData::data.isSfxOn, !sound);
    EXPECT_EQ(GameData::IsVibroOn(), !vibration);
    // The icon marks the off state: if sound was on, the press turned it off and the icon is now
    // up, which makes it equal to the old value.
    EXPECT_EQ(settings.soundOffIcon->activeSelf(), sound);
    EXPECT_EQ(settings.vibrationOffIcon->activeSelf(), vibration);

    m.w.Press(*settings.exitButton);
    m.w.RunFor(0.5f);
    EXPECT_FALSE(settings.IsShown());
    ASSERT_TRUE(popup.IsShown());
    m.w.Press(*popup.cancelButton);
    EXPECT_FALSE(popup.IsShown());
    EXPECT_FALSE(engine::Application::quitRequested);

    open();
    m.w.Press(*settings.exitButton);
    m.w.RunFor(0.5f);
    GameData::SetPlayerName("Saved");
    m.w.Press(*popup.exitButton);
    EXPECT_TRUE(engine::Application::quitRequested);
    // This change stays in memory. Loading brings back "Saved" only if the exit wrote the record
    // before it asked to quit.
    GameData::SetPlayerName("Changed");
    GameData::Load();
    EXPECT_EQ(GameData::PlayerName(), "Saved");
    // The flag is static and outlives this world, so it is lowered again for the tests that
    // follow.
    engine::Application::quitRequested = false;
}

// Escape folds the settings away, then opens the exit popup, then closes it again; an exit whose save
// fails stays in the game once, with the banner saying why.
TEST(MainMenuTest, EscapeWalksBackThroughSettingsAndTheExitPopupAndAFailedSaveDoesNotQuitSilently) {
    MenuWorld m;
    SettingsPanel& settings = *m.menu->settingsPanel;
    ExitPopup& popup = *m.w.Find<ExitPopup>();
    auto escape = [&] {
        // The key is held for one frame and then released, so each call is a fresh press; the half
        // second lets the panel or popup finish moving.
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        m.w.Frame();
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        m.w.RunFor(0.5f);
    };
    m.w.Press(*settings.settingsButton);
    m.w.RunFor(0.5f);
    ASSERT_TRUE(settings.IsShown());
    escape();
    EXPECT_FALSE(settings.IsShown());
    EXPECT_FALSE(popup.IsShown()) << "closing the settings is all the first Escape does";
    escape();
    ASSERT_TRUE(popup.IsShown());
    escape();
    EXPECT_FALSE(popup.IsShown());

    testkit::TempDir dir;
    // From here on the record is kept in a temporary folder on a disk that refuses writes, so the
    // save made by the exit fails.
    GameData::OpenStore(dir.path(), std::make_shared<testkit::FullDisk>());
    escape();
    ASSERT_TRUE(popup.IsShown());
    m.w.Press(*popup.exitButton);
    EXPECT_FALSE(engine::Application::quitRequested) << "the player is told first";
    auto* notice = m.w.Find<SaveNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShown());
    // The disk is still full; the second request quits although nothing could be saved.
    m.w.Press(*popup.exitButton);
    EXPECT_TRUE(engine::Application::quitRequested) << "asked again, it quits";
    engine::Application::quitRequested = false;
    // Closed before the temporary folder goes out of scope, so the store does not outlive its
    // directory.
    GameData::CloseStore();
}

TEST(MainMenuTest, AMatchStartedBeforeTheCollectionBeganStillCountsTheResult) {
    MenuWorld m;
    PlantData* wheat = m.Level(2).unlockPlants.at(0).PlantData;
    PlantCountMap plants;
    plants[wheat] = 45;
    m.ComeBack(&plants);
    // One frame is enough for the menu to come up but not for an icon to take off. Starting a
    // match now has to settle the result at once: 45 wheat cover the 40 asked, so field 2 opens
    // with no flight at all.
    m.w.Frame();
    m.w.StartMatch();
    EXPECT_EQ(m.menu->LastOpenLevelNumber(), 2);
    EXPECT_EQ(m.unlocked, 1);
    EXPECT_EQ(m.flied, 0);
}
