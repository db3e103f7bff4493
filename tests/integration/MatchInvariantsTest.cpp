// Whole seeded matches with bots and the autopilot, checked frame by frame for what must always
// hold, whatever happens on the field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "game/content/GameScene.h"
#include "game/field/PlayField.h"
#include "game/flow/GameManager.h"
#include "game/flow/HeadlessSession.h"
#include "game/flow/IngameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/PlayerData.h"
#include "game/progress/GameData.h"
#include "game/records/GameConfig.h"
#include "game/records/Hub.h"

using namespace game;

namespace {

// PlayMatches fills one of these per call through event handlers and a check after each frame, and
// the tests then compare the counts with zero. A count may rise many times for one cause, so it
// tells that a rule broke, not how often.
struct Violations {
    // Counted per machine and frame: one machine outside for ten frames adds ten.
    int outside = 0;
    int deathsWithoutReason = 0;
    // A bot that comes back too early counts here too, because the absolute difference is
    // compared.
    int lateRespawns = 0;
    // Counted in frames spent in the Revive state with a chain length other than the one at death.
    int playerLostTrucksBeforeReviveEnded = 0;
    int deaths = 0;
    int respawns = 0;
    int notFinite = 0;
    int frames = 0;
};

// One process-wide scene: the game is built once, as it is in the real program, and plays K
// matches through the menu.
// `beforeFrame`, when given, runs before every frame (to play the fingers).
Violations PlayMatches(int matches, const std::string& level, std::uint32_t seed,
                       std::vector<HeadlessSession::MatchSummary>* summaries = nullptr,
                       const std::function<void()>& beforeFrame = {}) {
    // The order of the setup matters: the record is reset before it is created, and the generator
    // is seeded before the scene is built, so random draws made while building repeat with the
    // seed as well.
    Violations v;
    engine::Application::isHeadless = true;
    GameData::ResetForTests(); // every run starts from a new player's record
    GameData::Create();
    engine::Random::InitState(seed);
    engine::Scene scene("Game");
    engine::FrameLoop::ResetClock();
    UpdateSystem::Init();
    GameScene built = GameScene::Build(scene);
    HeadlessSession session(*built.manager, {matches, level, built.levels});

    // Stays null until the list is published, and the frame checks wait for it. The list is
    // borrowed, not owned.
    const PlayerDataList* players = nullptr;
    std::unordered_map<HarvesterMachine*, double> diedAt;
    // Chain length at the player's first death, or -1 while there is nothing to compare.
    int playerTrucksAtDeath = -1;
    const float deathTime = GameConfig::Instance()->DeathSettings.DeathTime();
    engine::CompositeDisposable subs;
    subs.Add(Hub::PlayersAvailable.Subscribe([&](const PlayerDataList* p) { players = p; }));
    subs.Add(Hub::HarvesterExploded.Subscribe([&](HarvesterMachine* h) {
        ++v.deaths;
        if (h->DeathReason().empty()) ++v.deathsWithoutReason;
        diedAt[h] = engine::Time::time;
        // Only a death before any revive is remembered.
        if (h->m_IsPlayer && !h->m_WasRevived) playerTrucksAtDeath = h->TrailLength();
    }));
    subs.Add(Hub::HarvesterSpawned.Subscribe([&](HarvesterMachine* h) {
        // A spawn with no recorded death is a first appearance, not a respawn. The player is left
        // out since its return depends on the revive offer, not on DeathTime.
        auto it = diedAt.find(h);
        if (it == diedAt.end() || h->m_IsPlayer) return;
        ++v.respawns;
        // Back after the wreck has played out: DeathTime, give or take a frame.
        if (std::fabs(engine::Time::time - it->second - deathTime) > 2.0 / 60) ++v.lateRespawns;
        diedAt.erase(it);
    }));
    subs.Add(Hub::PlayerRevived.Subscribe([&](const engine::Unit&) { playerTrucksAtDeath = -1; }));
    // A bot still dead when a match ends would otherwise be measured against its spawn in the next
    // match and counted as late.
    subs.Add(Hub::ResetGameplayData.Subscribe([&](const engine::Unit&) { diedAt.clear(); }));

    // The cap keeps a stuck match from hanging the test: 60 * 60 * 4 is 14400 frames, or four
    // minutes of game time per match, so two matches may take 28800.
    while (!session.Done() && v.frames < 60 * 60 * 4 * matches) {
        if (beforeFrame) beforeFrame();
        engine::FrameLoop::RunFrame(scene, 1.0f / 60);
        ++v.frames;
        IngameManager* ingame = IngameManager::Instance();
        PlayField* field = ingame ? ingame->GetPlayField() : nullptr;
        if (!field || !players || !GameManager::MatchRunning()) continue;
        engine::Bounds outer = field->GetWorldBounds();
        for (PlayerData* p : *players) {
            HarvesterMachine* h = p ? p->Machine.Get() : nullptr;
            // Wrecks and waiting machines are not held to the bounds.
            if (!h || !h->IsRunning()) continue;
            engine::Vector3 pos = h->transform().position();
            // Needs its own check: comparisons with NaN are false, so a NaN position would pass
            // the bounds test below.
            if (!std::isfinite(pos.x) || !std::isfinite(pos.z) || !std::isfinite(h->transform().forward().x))
                ++v.notFinite;
            if (pos.x < outer.min().x || pos.x > outer.max().x || pos.z < outer.min().z ||
                pos.z > outer.max().z)
                ++v.outside;
        }
        // A player waiting for the revive offer keeps its chain.
        HarvesterMachine* player = built.player;
        if (playerTrucksAtDeath >= 0 && built.manager->CurrentState() == GameState::Revive &&
            player->TrailLength() != playerTrucksAtDeath)
            ++v.playerLostTrucksBeforeReviveEnded;
    }
    // Tells a finished session from one stopped by the frame cap. It does not return early, so the
    // handlers are still removed below.
    EXPECT_TRUE(session.Done()) << "the match did not end";
    if (summaries) *summaries = session.Summaries();
    // The handlers hold references to locals of this function, so they must be gone before it
    // returns.
    subs.Dispose();
    return v;
}

} // namespace

TEST(MatchInvariantsTest, SeededMatchesKeepTheRulesOnEveryFrame) {
    engine::Log::SetConsoleSink(false);
    // Each level gets a fresh record and scene from PlayMatches, so no level depends on the one
    // before.
    for (const char* level : {"1", "6", "12"}) {
        SCOPED_TRACE(level);
        Violations v = PlayMatches(1, level, 7);
        EXPECT_EQ(v.outside, 0);
        EXPECT_EQ(v.deathsWithoutReason, 0);
        EXPECT_EQ(v.lateRespawns, 0) << v.respawns << " respawns";
        EXPECT_EQ(v.playerLostTrucksBeforeReviveEnded, 0);
    }
}

// Fingers that do anything at any time: presses, drags and lifts of the mouse and of up to three
// touches, anywhere on the screen and beyond its edges, flicks and long holds, several a frame.
TEST(MatchInvariantsTest, RestlessFingersCannotBreakAMatch) {
    engine::Log::SetConsoleSink(false);
    for (std::uint32_t seed : {3u, 8u}) {
        SCOPED_TRACE(seed);
        // A separate generator from the game's, so drawing finger events does not use up the
        // game's own random numbers. Both start from the same seed.
        std::mt19937 rng(seed);
        // With a width of 1000, x runs from -300 to 1300.
        std::uniform_real_distribution<float> share(-0.3f, 1.3f);
        std::uniform_int_distribution<int> dice(0, 99);
        // Button and finger states live outside the lambda, so a hold lasts over frames and from
        // one match into the next.
        bool mouseDown = false;
        bool fingerDown[3] = {false, false, false};
        auto anywhere = [&] {
            return engine::Vector2(share(rng) * static_cast<float>(engine::Screen::width),
                                   share(rng) * static_cast<float>(engine::Screen::height));
        };
        auto fingers = [&] {
            // The remainder gives 0 to 3 events a frame, each equally likely.
            for (int events = dice(rng) % 4; events > 0; --events) {
                const int roll = dice(rng);
                if (roll < 40) {
                    // A held button lifts on 15 of 100 mouse events and otherwise drags, so a hold
                    // lasts about seven events. A free button goes down on 20 of 100.
                    if (mouseDown && dice(rng) < 15)
                        mouseDown = false;
                    else if (mouseDown || dice(rng) < 20)
                        mouseDown = true;
                    engine::Input::FeedPointer(mouseDown, anywhere());
                } else if (roll < 80) {
                    const int id = dice(rng) % 3;
                    // A finger that is down stays down on 80 of 100 events, and one that is up
                    // comes down on 25 of 100.
                    fingerDown[id] = fingerDown[id] ? dice(rng) >= 20 : dice(rng) < 25;
                    engine::Input::FeedTouch(id + 1, fingerDown[id], anywhere());
                } else {
                    engine::Input::FeedMouseMove(anywhere());
                }
            }
        };
        std::vector<HeadlessSession::MatchSummary> summaries;
        Violations v = PlayMatches(2, "4", seed, &summaries, fingers);
        // One summary per match shows that both were played to the end.
        EXPECT_EQ(summaries.size(), 2u);
        EXPECT_EQ(v.outside, 0);
        EXPECT_EQ(v.notFinite, 0);
        EXPECT_EQ(v.deathsWithoutReason, 0);
        EXPECT_EQ(v.playerLostTrucksBeforeReviveEnded, 0);
    }
}
