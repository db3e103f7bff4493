// The flow's screens in the whole game scene, worked by a finger through the engine's input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "TestFullDisk.h"
#include "TestTempDir.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/presentation/CultureManager.h"
#include "game/progress/GameData.h"
#include "game/records/GameConfig.h"
#include "game/records/Hub.h"
#include "game/ui/gameover/GameOverUI.h"
#include "game/ui/gameover/TimeoutUI.h"
#include "game/ui/hud/PausePopup.h"
#include "game/ui/menu/MainMenuUI.h"
#include "game/ui/revive/ReviveScreen.h"
#include "game/ui/screens/BackStack.h"
#include "game/ui/screens/SaveNotice.h"
#include "game/ui/screens/UIManager.h"

using namespace game;
using engine::Vector2;
using uitest::ScreensWorld;

namespace {

// Counts what ends a revive offer and a match.
struct FlowCounts {
    // Totals since construction. A test that plays several matches makes a new object for each, so
    // the counts start from zero.
    int cancelled = 0, gameOvers = 0, taps = 0;
    GameOverReason reason = GameOverReason::Undefined;
    engine::CompositeDisposable subs;
    // The handlers capture this, so the object must stay where it was built and end its
    // subscriptions when destroyed.
    FlowCounts() {
        subs.Add(Hub::ReviveCancelled.Subscribe([this](const engine::Unit&) { ++cancelled; }));
        subs.Add(Hub::GameOver.Subscribe([this](const GameOverData& d) {
            ++gameOvers;
            reason = d.Reason;
        }));
        subs.Add(Hub::TapDown.Subscribe([this](const Vector2&) { ++taps; }));
    }
    ~FlowCounts() { subs.Dispose(); }
};

// Beside every button of the revive offer: the lower left corner of the field.
const Vector2 kBeside{40, 90};

// The log is on while alive (the game manager switches it off), so warnings can be counted.
struct LogOn {
    // The destructor sets plain false, not the earlier value, so of two alive together the first
    // to go would switch the log off for both.
    LogOn() { engine::Log::SetForcedOn(true); }
    ~LogOn() { engine::Log::SetForcedOn(false); }
};

} // namespace

// The same spot is pressed with the offer up and again after it has gone. Only the second press
// may reach the game as a tap.
TEST(FlowScreensTest, APressOnReviveRevivesAndNeverSteersWhileAPressBesideLeavesTheOfferAndLaterSteers) {
    ScreensWorld w;
    FlowCounts counts;
    w.StartMatch();
    w.CrashIntoTheOffer();
    auto* revive = w.Find<ReviveScreen>();
    ASSERT_TRUE(revive && revive->IsActive());

    w.Press(kBeside, 3);
    // A press beside the buttons is not claimed by the screen, yet it must not count as a tap
    // while the offer is up.
    EXPECT_FALSE(engine::Input::PointerClaimed());
    EXPECT_EQ(w.gm->CurrentState(), GameState::Revive) << "a press off the buttons is no answer";
    EXPECT_TRUE(revive->IsActive());

    // Held on after the match resumes, and dragged: still the button's press, not a swipe.
    w.Press(ScreenAutopilot::ScreenCentre(*revive->reviveBtn), 10, {5, 0});
    EXPECT_EQ(w.gm->CurrentState(), GameState::GamePlay);
    EXPECT_TRUE(w.built.player->m_WasRevived);
    EXPECT_FALSE(revive->IsActive());
    // Covers both presses so far, the one beside the buttons and the one held and dragged on the
    // button.
    EXPECT_EQ(counts.taps, 0);
    EXPECT_EQ(counts.cancelled, 0);

    w.Press(kBeside, 3);
    EXPECT_EQ(counts.taps, 1) << "with the offer gone, a press beside steers";
}

// Declined early, midway and at the last moment, in one session that collects after each match.
TEST(FlowScreensTest, DeclineAtAnyMomentEndsTheMatchOnceAndCollectGoesBackToTheMenu) {
    // Made before the world, as is the capture, so both cover its construction and all three
    // matches.
    LogOn log;
    engine::LogCapture capture;
    ScreensWorld w;
    auto* revive = w.Find<ReviveScreen>();
    auto* crash = w.Find<GameOverUI>();
    auto* timeout = w.Find<TimeoutUI>();
    // The decline button appears after 1.5 s, so 1.55 s is just after it shows, and 4.9 s is just
    // before the five-second countdown runs out.
    for (float wait : {1.55f, 3.0f, 4.9f}) {
        SCOPED_TRACE(wait);
        FlowCounts counts;
        w.StartMatch();
        w.CrashIntoTheOffer();
        EXPECT_FALSE(revive->noThanksBtn->gameObject().activeInHierarchy()) << "decline waits 1.5 s";
        w.RunFor(wait);
        ASSERT_TRUE(revive->noThanksBtn->gameObject().activeInHierarchy());
        w.Press(*revive->noThanksBtn);
        EXPECT_EQ(counts.cancelled, 1);
        EXPECT_EQ(counts.gameOvers, 1);
        EXPECT_EQ(counts.reason, GameOverReason::Collision);
        EXPECT_FALSE(revive->IsActive());
        w.RunFor(6); // past both the countdown and the game manager's own timeout
        EXPECT_EQ(counts.cancelled, 1);
        EXPECT_EQ(counts.gameOvers, 1);
        EXPECT_TRUE(crash->IsActive());
        // A declined offer ends as a collision, so the timeout screen has to stay away even though
        // clocks were running.
        EXPECT_FALSE(timeout->IsActive());

        w.Press(*crash->_collectBtn);
        EXPECT_EQ(w.gm->CurrentState(), GameState::MainMenu);
        EXPECT_FALSE(crash->IsActive());
        EXPECT_EQ(counts.taps, 0);
    }
    EXPECT_FALSE(capture.Contains("without a revive offer"));
}

// The game manager's own timeout ends the offer before, with, or after the countdown.
TEST(FlowScreensTest, TheOfferRunningOutEndsTheMatchOnceWhicheverClockEndsFirst) {
    LogOn log;
    // The countdown on screen lasts five seconds: at 4 the manager ends the offer first, at 5 both
    // are due together, and at 6 the countdown does.
    for (float managerTimeout : {4.0f, 5.0f, 6.0f}) {
        SCOPED_TRACE(managerTimeout);
        engine::LogCapture capture;
        ScreensWorld w;
        // Set once the world is built and before the match starts, so the coming offer runs on
        // this value.
        GameConfig::Instance()->Global.ReviveTimeout = managerTimeout;
        FlowCounts counts;
        w.StartMatch();
        w.CrashIntoTheOffer();
        auto* revive = w.Find<ReviveScreen>();
        std::vector<std::string> shown;
        int offerOverTheResult = 0;
        // Seven seconds at 60 frames a second, which outlasts the longest clock of 6 s and leaves
        // time for a second ending to show up.
        for (int i = 0; i < 7 * 60; ++i) {
            const std::string& digit = revive->timerText->text();
            // Notes a digit only when it differs from the last one, so many frames of 5 followed
            // by 4 become just "5", "4".
            if (revive->IsActive() && (shown.empty() || shown.back() != digit)) shown.push_back(digit);
            w.Frame();
            // Checked after each frame, so even a single frame with the offer still up over the
            // finished match is counted.
            if (revive->IsActive() && w.gm->CurrentState() == GameState::GameOver) ++offerOverTheResult;
        }
        EXPECT_EQ(offerOverTheResult, 0);
        EXPECT_EQ(counts.cancelled, 1);
        EXPECT_EQ(counts.gameOvers, 1);
        EXPECT_EQ(counts.reason, GameOverReason::Collision);
        EXPECT_FALSE(revive->IsActive());
        EXPECT_EQ(UIManager::Instance()->TopScreen(), nullptr) << "the offer left the stack";
        EXPECT_FALSE(capture.Contains("without a revive offer"));
        // Only here is the manager's clock longer than the countdown, so that all five digits have
        // time to appear.
        if (managerTimeout > 5) {
            EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
        }
    }
}

TEST(FlowScreensTest, EachResultScreenShowsOnlyForItsReason) {
    ScreensWorld w;
    auto* crash = w.Find<GameOverUI>();
    auto* timeout = w.Find<TimeoutUI>();
    struct Case {
        const char* name;
        // How this case brings its match to an end. The function holds the world by reference and
        // so must not outlive it.
        std::function<void()> end;
        GameOverBaseUI* expected;
    };
    const Case cases[] = {
        {"timeout", [&] { w.gm->ForceTimeout(); }, timeout},
        {"crash",
         [&] {
             // A crash first leads to the revive offer, and the result follows once that is
             // cancelled. A timeout needs no such step.
             w.CrashIntoTheOffer();
             w.gm->CancelRevive();
         },
         crash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        // Subscribed before the match starts, so an early or repeated showing is counted as well.
        // The handler refers to this round's counter, hence the Dispose at the end of the round.
        auto sub = c.expected->Shown.Subscribe([&](const engine::Unit&) { ++shown; });
        w.StartMatch();
        c.end();
        w.RunUntil([&] { return w.gm->CurrentState() == GameState::GameOver; });
        // One frame more after the state changes, so the screen has had its turn to appear.
        w.Frame();
        EXPECT_EQ(shown, 1);
        // Each screen is compared with the expected one, which checks both that the right one is
        // up and that the other is not.
        EXPECT_EQ(crash->IsActive(), c.expected == crash);
        EXPECT_EQ(timeout->IsActive(), c.expected == timeout);
        EXPECT_TRUE(c.expected->_root->activeInHierarchy());
        w.Press(*c.expected->_collectBtn);
        EXPECT_EQ(w.gm->CurrentState(), GameState::MainMenu);
        EXPECT_FALSE(c.expected->_root->activeInHierarchy());
        sub.Dispose();
    }
}

TEST(FlowScreensTest, LeavingTheWindowPausesAndThePopupsContinueResumesWithoutSteering) {
    ScreensWorld w;
    FlowCounts counts;
    auto* popup = w.Find<PausePopup>();
    w.StartMatch();
    engine::Application::NotifyFocus(false);
    w.Frame();
    engine::Application::NotifyFocus(true);
    w.RunFor(0.5f);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Taken with the time scale at 0. The round clock must then stand still exactly, so the
    // comparison below needs no tolerance.
    const float left = w.gm->RoundTime();
    w.RunFor(0.5f);
    EXPECT_EQ(w.gm->RoundTime(), left) << "coming back does not resume";

    w.Press(*popup->continueButton, 3);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The press on continue happens as the game resumes and must not be taken for steering.
    EXPECT_EQ(counts.taps, 0);
    w.RunFor(0.5f);
    // The round time counts down, so a smaller value shows that the match is running again.
    EXPECT_LT(w.gm->RoundTime(), left);
}

// A damaged text file: the screens show the missing key itself and say so once.
TEST(FlowScreensTest, AKeyMissingFromTheTextsShowsItselfAndIsReportedOnce) {
    testkit::TempDir dir("cropline-ui");
    // The damage is done to a copy, so the shipped texts stay as they are for other tests.
    std::filesystem::copy(CROPLINE_ASSETS_DIR, dir.path(), std::filesystem::copy_options::recursive);
    const auto file = dir.path() / "Localization" / "en-US" / "locale";
    std::stringstream kept;
    {
        // The block closes the input before the same file is opened again and emptied. The lines
        // to keep wait in memory meanwhile.
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("revive:", 0) != 0) kept << line << '\n';
    }
    std::ofstream(file, std::ios::trunc) << kept.str();

    LogOn log;
    engine::LogCapture capture;
    ScreensWorld w(dir.path());
    // The second round asks for the missing key again, which is what makes a single warning
    // meaningful.
    for (int round = 0; round < 2; ++round) {
        w.StartMatch();
        w.CrashIntoTheOffer();
        auto* revive = w.Find<ReviveScreen>();
        ASSERT_TRUE(revive->IsActive());
        // With no text to be found, the button shows the key it looked up.
        EXPECT_EQ(revive->reviveBtn->GetComponentInChildren<engine::Text>()->text(), "revive");
        w.gm->CancelRevive();
        w.Frame();
        w.Press(*w.Find<GameOverUI>()->_collectBtn);
    }
    int warnings = 0;
    // The key is searched for with its quotation marks, so a longer key that merely contains the
    // word does not count.
    for (const auto& line : capture.Lines())
        if (line.level == engine::LogLevel::Warning && line.text.find("\"revive\"") != std::string::npos) {
            ++warnings;
            EXPECT_NE(line.text.find("en-US"), std::string::npos) << line.text;
        }
    EXPECT_EQ(warnings, 1);
}

// A save that fails is told on screen, with the reason, for a few seconds; the match goes on.
TEST(FlowScreensTest, AFailedSaveShowsItsReasonOverTheMatchAndTheBannerGoesAgain) {
    ScreensWorld w;
    testkit::TempDir dir;
    // Opened on a disk that refuses to store, after the world is up, so the failure comes from the
    // Save below.
    GameData::OpenStore(dir.path(), std::make_shared<testkit::FullDisk>());
    auto* notice = w.Find<SaveNotice>();
    ASSERT_NE(notice, nullptr);
    w.StartMatch();
    EXPECT_FALSE(notice->IsShown());

    EXPECT_FALSE(GameData::Save().Ok());
    w.Frame();
    EXPECT_TRUE(notice->IsShown());
    // Copied, so the check does not depend on what the notice does with its text later.
    const std::string reason = notice->reasonText->text();
    EXPECT_NE(reason.find(dir.path().string()), std::string::npos) << reason;
    EXPECT_EQ(w.gm->CurrentState(), GameState::GamePlay);

    // Half a second beyond the notice's own display time, so the check does not fall on the very
    // moment it goes.
    w.RunFor(notice->_showFor + 0.5f);
    EXPECT_FALSE(notice->IsShown());
    // Closed before the temporary folder is removed, so no store stays open on it for later tests.
    GameData::CloseStore();
}

// Escape in the menus closes the newest thing open, then asks to quit; in a match it pauses instead.
TEST(FlowScreensTest, EscapeClosesTheNewestOpenThingThenAsksToQuitAndInAMatchPauses) {
    ScreensWorld w;
    int exitRequests = 0;
    engine::Disposable sub = Hub::RequestExitPopup.Subscribe([&](const engine::Unit&) { ++exitRequests; });
    std::vector<std::string> closed;
    // Declared ahead of the pushes because each handler disposes its own entry through them, which
    // takes it off the stack.
    engine::Disposable first, second;
    first = BackStack::Push("Settings", [&] {
        closed.push_back("Settings");
        first.Dispose();
    });
    second = BackStack::Push("Skins", [&] {
        closed.push_back("Skins");
        second.Dispose();
    });
    // The key is released and given a frame of its own, so the next call counts as a new press and
    // not as one long hold.
    auto escape = [&] {
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        w.Frame();
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        w.Frame();
    };
    ASSERT_EQ(w.gm->CurrentState(), GameState::MainMenu);
    escape();
    EXPECT_EQ(closed, (std::vector<std::string>{"Skins"}));
    EXPECT_EQ(BackStack::Names(), (std::vector<std::string>{"Settings"}));
    // This press closes Settings; the next finds nothing left open and asks to quit instead.
    escape();
    escape();
    EXPECT_EQ(closed, (std::vector<std::string>{"Skins", "Settings"}));
    EXPECT_EQ(exitRequests, 1);

    w.StartMatch();
    escape();
    // Still 1: during a match the key goes to pausing and asks for no exit.
    EXPECT_EQ(exitRequests, 1);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "Escape pauses a match";
    escape();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    sub.Dispose();
}

// A quick click on a slow frame: the press and the release arrive before the same frame. The button
// still takes it.
TEST(FlowScreensTest, AClickWhosePressAndReleaseShareAFramePressesTheButton) {
    ScreensWorld w;
    auto* menu = w.Find<MainMenuUI>();
    ASSERT_TRUE(menu && menu->playButton);
    // The menu may block input at first, and a click during that time would say nothing about the
    // shared frame.
    w.RunUntil([&] { return !menu->InputBlocked(); });
    const Vector2 at = ScreenAutopilot::ScreenCentre(*menu->playButton);
    // Both events are queued before any frame runs, so by the time the screens look, the finger is
    // already up again.
    engine::Input::FeedPointer(true, at);
    engine::Input::FeedPointer(false, at);
    w.Frame();
    w.RunUntil([&] { return w.gm->CurrentState() == GameState::GamePlay; }, 5);
    // Checked separately because the wait above has a limit and may end without the match having
    // started.
    EXPECT_EQ(w.gm->CurrentState(), GameState::GamePlay);
}
