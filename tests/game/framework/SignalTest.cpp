/*
 * Checks the order in which a signal calls its subscribers, how its arguments reach them, what an
 * exception in a handler does, and what the trace hook is told. Handlers append to a local list or
 * copy the payload, and the expectations compare the outcome after firing. The last test works on
 * shared state, the Hub signals and the global hook, so it empties the trace first and removes the
 * hook before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/Signal.h"
#include "game/records/Hub.h"

using namespace game;

TEST(SignalTest, DeliveryFollowsSubscriptionOrderAndSnapshots) {
    Signal<int> s("s");
    Signal<> other("other");
    std::vector<std::string> calls;
    engine::Disposable selfDisposing;
    engine::Disposable late;
    other.Subscribe([&](const engine::Unit&) { calls.push_back("other"); });
    selfDisposing = s.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        // Firing 1 works on the subscribers it started with, so dropping this handler and adding
        // late leaves it unchanged. Firing 2 then finds second followed by late.
        selfDisposing.Dispose();
        late = s.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
        other.Fire(); // re-entrant: delivered completely before the next handler
    });
    s.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    s.Fire(1);
    s.Fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "other", "second1", "second2", "late2"}));
    selfDisposing.Dispose(); // twice is harmless
}

TEST(SignalTest, PairsAndTriplesArrivePacked) {
    Signal<int, float> pair("pair");
    Signal<int, bool, char> triple("triple");
    NonAllocTuple<int, float> gotPair{};
    NonAllocTruple<int, bool, char> gotTriple{};
    pair.Subscribe([&](const auto& v) { gotPair = v; });
    triple.Subscribe([&](const auto& v) { gotTriple = v; });
    pair.Fire(3, 1.5f);
    triple.Fire(4, true, 'x');
    EXPECT_EQ(gotPair.X1, 3);
    EXPECT_EQ(gotPair.X2, 1.5f);
    EXPECT_EQ(gotTriple.X1, 4);
    EXPECT_TRUE(gotTriple.X2);
    EXPECT_EQ(gotTriple.X3, 'x');
}

TEST(SignalTest, AThrowingHandlerStopsThatFiringOnly) {
    Signal<> s("s");
    int after = 0;
    bool throwNow = true;
    s.Subscribe([&](const engine::Unit&) {
        if (throwNow) throw std::runtime_error("x");
    });
    s.Subscribe([&](const engine::Unit&) { ++after; });
    EXPECT_THROW(s.Fire(), std::runtime_error);
    throwNow = false;
    // The throwing handler comes first, so the earlier firing never reached the counter. This one
    // does, which shows that both subscriptions survived the exception.
    s.Fire();
    EXPECT_EQ(after, 1);
}

namespace {
std::vector<std::string> g_trace;
void Record(std::string_view name, const std::string& payload) {
    g_trace.push_back(std::string(name) + " " + payload);
}
} // namespace

TEST(SignalTest, TheTraceSeesHubFiringsWithTheirPayloads) {
    g_trace.clear();
    SignalTrace::SetHook(&Record);
    Hub::GameOver.Fire(GameOverData{GameOverReason::Timeout});
    PlantCountMap empty;
    Hub::CollectedPlantsFinalized.Fire(&empty);
    Hub::CollectedPlantsFinalized.Fire(nullptr);
    Hub::TapDown.Fire({1, 2});
    // With the hook gone, the TapUp firing leaves no entry and the list ends at TapDown.
    SignalTrace::SetHook(nullptr);
    Hub::TapUp.Fire();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"GameOver {\"reason\":\"Timeout\"}",
                                                 "CollectedPlantsFinalized {\"kinds\":0,\"trucks\":0}",
                                                 "CollectedPlantsFinalized null", "TapDown [1.00,2.00]"}));
}
