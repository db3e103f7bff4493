/*
 * Checks that bot names are drawn without repeats and that a match's players are ranked by
 * harvested amount. The name tests parse small JSON texts or load the shipped list. The ranking
 * test plays a short match through hub events: players available, gameplay entered, an update
 * pass, gameplay exited. Update system and resource totals are process-wide, so that test resets
 * them before and after.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/field/ResourcesSystem.h"
#include "game/flow/Matchmaker.h"
#include "game/framework/UpdateSystem.h"
#include "game/opponents/PlayerData.h"
#include "game/opponents/PlayerNames.h"
#include "game/records/Hub.h"

using namespace game;

TEST(PlayerNamesTest, ACycleDrawsEveryNameOnceThenStartsAgain) {
    engine::Random::InitState(5);
    PlayerNames names = PlayerNames::Parse(R"({"names": ["A", "B", "C"]})", "names.json");
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<std::string> drawn;
        // A set leaves the order within a cycle free, but a name drawn twice would leave it one
        // short.
        for (int i = 0; i < 3; ++i) drawn.insert(names.Roll());
        EXPECT_EQ(drawn, (std::set<std::string>{"A", "B", "C"}));
    }
}

TEST(PlayerNamesTest, TheShippedListLoadsAndBadListsNameTheEntry) {
    EXPECT_GE(PlayerNames::Load().Names().size(), 100u);
    struct Case {
        const char* text;
        const char* expected;
    };
    // An empty list is reported by the array's path, a number among the names by its index, 1, and
    // text that breaks off as malformed JSON.
    for (Case c : {Case{R"({"names": []})", "names.json: /names"}, Case{R"({"names": ["A", 3]})", "/names/1"},
                   Case{R"({"names": )", "malformed"}}) {
        SCOPED_TRACE(c.text);
        try {
            PlayerNames::Parse(c.text, "names.json");
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(MatchmakerTest, RanksByAmountWithMissingAmountsLastAndPublishesUntilGameplayEnds) {
    engine::Scene scene;
    UpdateSystem::ResetForTests();
    ResourcesSystem::ResetForTests();
    ResourcesSystem::TrackCost(1000);
    // Deriving gives access to _totalHarvested, so the totals need no real harvesting.
    struct Scored : HarvesterMachine {
        Scored(engine::GameObject& g, std::int64_t total) : HarvesterMachine(g) { _totalHarvested = total; }
    };
    PlayerData low{"low", &scene.CreateGameObject("a").AddComponent<Scored>(100), nullptr};
    PlayerData high{"high", &scene.CreateGameObject("b").AddComponent<Scored>(300), nullptr};
    PlayerData gone{"gone", nullptr, nullptr};
    // Listed in the reverse of the expected ranking, so an unsorted list would fail.
    PlayerDataList players{&gone, &low, &high};
    auto& mm = scene.CreateGameObject("mm").AddComponent<Matchmaker>();
    int published = 0;
    std::vector<std::string> order;
    mm.Bind(Hub::LeaderboardUpdated.Subscribe([&](const PlayerDataList* list) {
        ++published;
        order.clear();
        for (auto* p : *list) order.push_back(p->Name);
    }));
    Hub::PlayersAvailable.Fire(&players);
    Hub::GameplayEntered.Fire(GameState::GamePlay);
    UpdateSystem::UpdatePass();
    EXPECT_EQ(order, (std::vector<std::string>{"high", "low", "gone"}));
    Hub::GameplayExited.Fire();
    EXPECT_EQ(published, 2); // one pass, then once more at the end
    UpdateSystem::UpdatePass();
    EXPECT_EQ(published, 2);
    UpdateSystem::ResetForTests();
    ResourcesSystem::ResetForTests();
}
