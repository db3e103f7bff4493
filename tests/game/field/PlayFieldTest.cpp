// Filling a field: which kind each group gets, what the field is worth, where the tiles stand.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "FieldTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/InstancedBatch.h"
#include "game/field/FieldPlants.h"
#include "game/field/HarvestResource.h"
#include "game/field/IPlantContact.h"
#include "game/field/PlantBatches.h"
#include "game/field/PlantVisual.h"
#include "game/field/PlantsTile.h"
#include "game/field/PlayField.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"

using namespace game;

namespace {

// Builds small fields out of real plant templates and checks what filling them leaves in the
// scene, the plant records, the batches and the physics world. SetUp makes three kinds that differ
// in price and density, MakeField lays out places, AddLevel describes the level, and GenerateField
// then joins the two. Results are read back through KindsByGroup, Plants and the list that
// Hub::SpawnedPlants announces. Much of the state is process-wide, so the order matters:
// CleanField resets it first, the kinds register their templates next, and only then may a field
// be filled.
class PlayFieldTest : public ::testing::Test {
protected:
    // Kind a puts 3 x 3 = 9 plants on a tile, b 2 x 2 = 4 and c a single one. Prices and counts
    // all differ, so a tile credited to the wrong kind changes the totals.
    void SetUp() override {
        a = fieldtest::MakeKind("a", 5, 3);
        b = fieldtest::MakeKind("b", 8, 2);
        c = fieldtest::MakeKind("c", 20, 1);
        // The list is copied because the event only lends a pointer to it, while the tests read it
        // after GenerateField has returned.
        spawned = Hub::SpawnedPlants.Subscribe([this](const std::vector<PlantData*>* kinds) {
            ++fired;
            lastSpawned = *kinds;
        });
    }
    // The callback captures this fixture and the hub outlives it, so the subscription has to end
    // before the members it writes to are destroyed.
    void TearDown() override { spawned.Dispose(); }

    // A field root with `groups` groups of `placesPerGroup` places, 10 m apart along X.
    PlayField& MakeField(int groups, int placesPerGroup) {
        // The batches and the field share one root object; Plants() later looks for the batches on
        // the field's own object.
        auto& root = clean.scene->CreateGameObject("World");
        root.AddComponent<PlantBatches>();
        auto& field = root.AddComponent<PlayField>();
        for (int g = 0; g < groups; ++g) {
            auto& node = clean.scene->CreateGameObject("Group", &root.transform());
            GroupPlantsSpawnDots group;
            for (int p = 0; p < placesPerGroup; ++p) {
                auto& place = clean.scene->CreateGameObject("Place", &node.transform());
                // Groups become columns along X and places run along Z: MakeField(5, 4) covers X 0
                // to 40 and Z 0 to 30. Tiles are 5 m square, so the 10 m spacing keeps neighbours
                // from touching.
                place.transform().SetLocalPosition(
                    {10.0f * static_cast<float>(g), 0, 10.0f * static_cast<float>(p)});
                group.spawnDots.push_back({&place.transform(), 0});
            }
            field.groupsPlantsSpawnDots.push_back(std::move(group));
        }
        return field;
    }
    LevelData& AddLevel(const std::string& id, std::vector<LevelPlantInfo> plants, int bots = 2) {
        LevelData level;
        level.LevelId = id;
        level.botsCount = bots;
        level.levelPlants = std::move(plants);
        // Runs once the plant list is in place and before the level is stored, so the stored level
        // carries summaries that match its plants.
        level.RefreshSummaries();
        levels.levels.push_back(std::move(level));
        return levels.levels.back();
    }
    // The kind of every group's first tile, in group order.
    static std::vector<PlantData*> KindsByGroup(const PlayField& field) {
        std::vector<PlantData*> kinds;
        for (const auto& group : field.groupsPlantsSpawnDots) {
            // The tile is looked for beneath the place, not beside it. A place left without one
            // yields a null entry, which keeps the result aligned with the group order. Each group
            // needs at least one place, since front() is read unchecked.
            auto* tile = group.spawnDots.front().spawnDot->gameObject().GetComponentInChildren<PlantsTile>();
            kinds.push_back(tile ? tile->plantData : nullptr);
        }
        return kinds;
    }
    // A field of one group of `places` tiles of kind a, filled.
    PlayField& FilledWithA(int places) {
        // One kind and one group leave nothing to chance, so the plant count is fixed: 9 for each
        // place, for example 18 for two.
        AddLevel("L", {{a.get(), 1}});
        PlayField& field = MakeField(1, places);
        field.GenerateField(levels, "L");
        return field;
    }
    static FieldPlants& Plants(const PlayField& field) {
        return field.gameObject().GetComponent<PlantBatches>()->Plants();
    }

    // Declared first so that it is built before the other members and destroyed after them; its
    // reset therefore brackets everything the test owns.
    fieldtest::CleanField clean;
    std::unique_ptr<PlantData> a, b, c;
    LevelsSettings levels;
    engine::Disposable spawned;
    int fired = 0;
    std::vector<PlantData*> lastSpawned;
};

} // namespace

// Filling happens in two stages: every listed kind first gets a group of its own, then the
// remaining groups are drawn by chance. With six groups and chances 100, 0, 0, three groups are
// guaranteed and the other three all go to a, giving 1 + 3 = 4.
TEST_F(PlayFieldTest, EveryListedKindOwnsAGroupAndTheRestAreDrawnByChance) {
    struct Case {
        const char* name;
        int groups;
        std::vector<int> chances; // of a, b, c
        std::map<std::string, int> expected;
    };
    const std::vector<Case> cases = {
        // As many kinds as groups: each group a different listed kind, none drawn.
        {"one group each", 3, {1, 1, 1}, {{"a", 1}, {"b", 1}, {"c", 1}}},
        // b and c never win a draw, so they get exactly their guaranteed group.
        {"guaranteed only", 6, {100, 0, 0}, {{"a", 4}, {"b", 1}, {"c", 1}}},
    };
    for (const auto& tc : cases) {
        // The result must hold whatever the draw order, so each case is repeated over a dozen
        // fixed seeds; the trace names the seed that broke it.
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << tc.name << ", seed " << seed);
            engine::Random::InitState(seed);
            // Fresh settings each round keep the id "L" unique, which it would not be if the
            // rounds piled their levels into the fixture's list.
            LevelsSettings settings;
            LevelData level;
            level.LevelId = "L";
            level.levelPlants = {
                {a.get(), tc.chances[0]}, {b.get(), tc.chances[1]}, {c.get(), tc.chances[2]}};
            level.RefreshSummaries();
            settings.levels.push_back(level);
            PlayField& field = MakeField(tc.groups, 1);
            // The subscription lasts for the whole test, so the count starts over here to measure
            // this one fill.
            fired = 0;
            field.GenerateField(settings, "L");

            std::map<std::string, int> counts;
            // A group without a tile is counted under "none", a key no expectation has, so it
            // fails the comparison instead of going unnoticed.
            for (PlantData* kind : KindsByGroup(field)) counts[kind ? kind->Id() : "none"]++;
            EXPECT_EQ(counts, tc.expected);
            EXPECT_EQ(fired, 1);
            EXPECT_EQ(lastSpawned.size(), 3u) << "each kind on the field once";
            // All rounds share one scene and one physics world; the old field goes before the next
            // is built on the same spot.
            clean.scene->DestroyImmediate(field.gameObject());
        }
    }
}

// Five groups with three guaranteed kinds leave two to the draw, so the total differs from run to
// run and cannot be written down. Instead three separate tallies must agree: the tiles, the
// individual plant records and ResourcesSystem. An a tile, for instance, adds 9 x 5 = 45 and a b
// tile 4 x 8 = 32.
TEST_F(PlayFieldTest, FieldTotalIsTheWorthOfEveryPlacedPlant) {
    AddLevel("L", {{a.get(), 50}, {b.get(), 30}, {c.get(), 20}}, 4);
    PlayField& field = MakeField(5, 4);
    field.GenerateField(levels, "L");

    std::int64_t tiles = 0, plants = 0;
    std::vector<PlantsTile*> placed;
    field.gameObject().GetComponentsInChildren(placed);
    for (PlantsTile* t : placed) tiles += t->TotalPlantCost();
    FieldPlants& records = Plants(field);
    for (std::uint32_t i = 0; i < records.Count(); ++i) plants += records.Resource(i).PlantCost();
    EXPECT_EQ(placed.size(), 20u);
    EXPECT_EQ(ResourcesSystem::TotalPlantCost(), tiles);
    EXPECT_EQ(ResourcesSystem::TotalPlantCost(), plants);
    EXPECT_EQ(field.AICount(), 4);
}

// The field is built by hand because MakeField leaves its places unturned. The place stands away
// from the origin, so plants or triggers left in local coordinates would be caught.
TEST_F(PlayFieldTest, TilesStandTurnedOnTheirPlacesWithTheirTriggersWhereThePlantsAre) {
    AddLevel("L", {{a.get(), 1}});
    auto& root = clean.scene->CreateGameObject("World");
    root.AddComponent<PlantBatches>();
    auto& field = root.AddComponent<PlayField>();
    auto& place = clean.scene->CreateGameObject("Place", &root.transform());
    place.transform().SetLocalPosition({20, 0, 10});
    field.groupsPlantsSpawnDots.push_back({nullptr, {{&place.transform(), 90}}});
    field.GenerateField(levels, "L");

    auto* tile = place.GetComponentInChildren<PlantsTile>();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(place.activeSelf());
    // A 90 degree yaw turns the tile's +X onto world -Z.
    engine::Vector3 tileX = tile->transform().TransformDirection(engine::math::Right);
    EXPECT_NEAR(tileX.z, -1, 1e-5f);
    FieldPlants& plants = Plants(field);
    ASSERT_EQ(plants.Count(), 9u);
    for (std::uint32_t i = 0; i < plants.Count(); ++i) {
        engine::Vector3 at = plants.Position(i);
        // Half the diagonal of a 5 m tile is about 3.54 m, so 4 m takes in each plant of a tile
        // centred on the place, however it is turned.
        EXPECT_LT(engine::math::Distance(at, {20, 0, 10}), 4.0f);
        engine::RaycastHit hit;
        // The ray starts 5 m above the plant and may travel 10 m, so it passes right through the
        // plant's height.
        ASSERT_TRUE(engine::Physics::Raycast(at + engine::Vector3(0, 5, 0), engine::math::Down, hit, 10));
        EXPECT_NE(hit.triggerSet, nullptr);
        // The shape number within the trigger set is the plant's index, which is how a contact
        // finds its way back to the record.
        EXPECT_EQ(hit.shape, i);
    }
}

TEST_F(PlayFieldTest, AGatheredPlantLeavesTheFieldAndItsBatch) {
    PlayField& field = FilledWithA(2);
    FieldPlants& plants = Plants(field);
    ASSERT_EQ(plants.Count(), 18u);
    std::vector<engine::InstancedBatch*> batches;
    field.gameObject().GetComponentsInChildren(batches);
    // Kind a has two plant templates, so its plants can be spread over several batches and only
    // the sum is certain. The batch list is gathered once, while the counts are read anew at each
    // call.
    auto drawn = [&batches] {
        int n = 0;
        for (auto* batch : batches) n += batch->count();
        return n;
    };
    EXPECT_EQ(drawn(), 18);

    EXPECT_TRUE(plants.IsShown(3));
    plants.Resource(3).Decommission();
    EXPECT_TRUE(plants.IsGathered(3));
    EXPECT_FALSE(plants.IsShown(3));
    EXPECT_EQ(plants.GatheredCount(), 1u);
    EXPECT_EQ(drawn(), 17);
    engine::RaycastHit hit;
    // At 4.9 m the ray ends 0.1 m above the plant's position, so nothing lying at or below ground
    // height can answer in place of the removed trigger.
    EXPECT_FALSE(engine::Physics::Raycast(plants.Position(3) + engine::Vector3(0, 5, 0), engine::math::Down,
                                          hit, 4.9f));
    plants.Resource(3).Decommission(); // twice is once
    EXPECT_EQ(plants.GatheredCount(), 1u);
    EXPECT_EQ(drawn(), 17);
}

// Three kinds for two groups means one kind is left out, yet both groups still get a tile and the
// log says why.
TEST_F(PlayFieldTest, ALevelAskingTooMuchFillsWhatItCanAndSaysSo) {
    AddLevel("Greedy", {{a.get(), 1}, {b.get(), 1}, {c.get(), 1}});
    PlayField& field = MakeField(2, 1);
    engine::LogCapture log;
    field.GenerateField(levels, "Greedy");
    EXPECT_TRUE(log.Contains(
        "PlayField:: (World) level \"Greedy\" lists more plant kinds than the field has groups"));
    for (PlantData* kind : KindsByGroup(field)) EXPECT_NE(kind, nullptr);

    // Without clearing, messages from the first fill would still be there when the second one is
    // checked.
    log.Clear();
    PlayField& other = MakeField(2, 1);
    other.GenerateField(levels, "Missing");
    EXPECT_TRUE(log.Contains("no level \"Missing\""));
    // The first fill left its kinds in lastSpawned, so an empty list shows that an unknown level
    // is announced as well, with no kinds.
    EXPECT_TRUE(lastSpawned.empty());
    EXPECT_EQ(other.AICount(), 0);
}

TEST_F(PlayFieldTest, WithoutBoundsEveryPointIsInsideAndNoWallIsNear) {
    PlayField& field = MakeField(1, 1);
    // A marker value: finding it unchanged afterwards proves that a point counted as inside leaves
    // the output argument alone.
    engine::Vector3 fixed{42};
    EXPECT_TRUE(field.CheckPointInBounds({1000, 0, 1000}, 1, fixed));
    EXPECT_EQ(fixed, engine::Vector3(42));
    CloseWalls walls;
    // A wall is set beforehand so that HasAny() turning false proves CheckWalls clears old
    // results, not merely that it adds none.
    walls.LeftWall = engine::Vector3(1);
    field.CheckWalls(walls, {0, 0, 0}, engine::math::Forward, 5);
    EXPECT_FALSE(walls.HasAny());
}

namespace {
// Gathers every field plant its colliders meet, and notes the plants it hears leave.
struct Gatherer : engine::Component, IPlantContact {
    explicit Gatherer(engine::GameObject& go) : engine::Component(go) {}
    std::vector<std::uint32_t> entered, left;
    // Gathering happens inside the contact callback itself, so the tests also cover a plant's
    // trigger disappearing while contacts are being delivered. The index is noted before the plant
    // is gathered.
    void OnPlantEnter(HarvestResource& plant) override {
        entered.push_back(plant.FieldPlant());
        plant.Decommission();
    }
    void OnPlantExit(HarvestResource& plant) override { left.push_back(plant.FieldPlant()); }
};
// Says it acts only on plants arriving: their leaving is not brought to it.
struct ArrivalsOnly : engine::Component, IPlantContact {
    explicit ArrivalsOnly(engine::GameObject& go) : engine::Component(go) {}
    std::vector<std::uint32_t> entered, left;
    // This mask decides what is delivered. OnPlantExit is still overridden below so that a
    // departure delivered in spite of it would show up in the list.
    std::uint8_t PlantContactsHeard() const override { return kPlantEnter; }
    void OnPlantEnter(HarvestResource& plant) override { entered.push_back(plant.FieldPlant()); }
    void OnPlantExit(HarvestResource& plant) override { left.push_back(plant.FieldPlant()); }
};
} // namespace

TEST_F(PlayFieldTest, FieldPlantsMeetTheCollidersOfABodyAndAreGatheredThroughThem) {
    FieldPlants& plants = Plants(FilledWithA(1));
    ASSERT_EQ(plants.Count(), 9u);

    // A body whose child trigger covers the tile's west column (the tile is 5 m square at the origin).
    auto& vehicle = clean.scene->CreateGameObject("Vehicle");
    // The listeners sit on the body while the collider is on a child, so a contact has to travel
    // from the reel up to its rigidbody's object to be heard.
    vehicle.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& gatherer = vehicle.AddComponent<Gatherer>();
    auto& arrivals = vehicle.AddComponent<ArrivalsOnly>();
    auto& reel = clean.scene->CreateGameObject("Reel", &vehicle.transform());
    reel.transform().SetLocalPosition({-1.6f, 0.5f, 0});
    auto& box = reel.AddComponent<engine::BoxCollider>();
    // Centred at x -1.6 and 0.6 wide, the box spans x -1.9 to -1.3, y 0 to 1 and the full 5 m
    // depth: one column of three plants and nothing of the next.
    box.SetSize({0.6f, 1, 5});
    box.SetIsTrigger(true);
    // The frame lasts exactly one fixed step, enough for physics to run and deliver contacts.
    engine::FrameLoop::RunFrame(*clean.scene, engine::Time::fixedDeltaTime);

    ASSERT_EQ(gatherer.entered.size(), 3u);
    for (std::uint32_t i = 0; i < plants.Count(); ++i) {
        // The limit of -0.5 falls between the west column and the middle one, so it separates
        // gathered plants from those left standing.
        const bool west = plants.Position(i).x < -0.5f;
        EXPECT_EQ(plants.IsGathered(i), west) << "plant " << i;
        EXPECT_EQ(plants.IsShown(i), !west) << "plant " << i;
    }
    EXPECT_EQ(plants.GatheredCount(), 3u);
    // Gathered at their first contact, so no contact of theirs lasts into the next step.
    EXPECT_EQ(gatherer.left, gatherer.entered);
    // Both listeners hear the same arrivals in the same order, although one of them gathers the
    // plant during that very delivery.
    EXPECT_EQ(arrivals.entered, gatherer.entered);
    EXPECT_TRUE(arrivals.left.empty());
    // The reel has not moved, so a second step would report the plants again if their triggers had
    // survived.
    engine::FrameLoop::RunFrame(*clean.scene, engine::Time::fixedDeltaTime);
    EXPECT_EQ(gatherer.entered.size(), 3u);
    EXPECT_EQ(engine::Physics::GetStats().pairs, 0);
}

// A pooled skin takes its reel from one harvester to another: the reel's contacts follow it.
TEST_F(PlayFieldTest, AColliderMovedUnderAnotherBodyIsHeardByThatBody) {
    FieldPlants& plants = Plants(FilledWithA(1));
    Gatherer* gatherers[2] = {};
    engine::Transform* roots[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto& vehicle = clean.scene->CreateGameObject(i == 0 ? "First" : "Second");
        // The bodies wait at z 20 and 40, well clear of the tile at the origin, so only the reel
        // can meet plants.
        vehicle.transform().SetPosition({0, 0, 20.0f * static_cast<float>(i + 1)});
        vehicle.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        gatherers[i] = &vehicle.AddComponent<Gatherer>();
        roots[i] = &vehicle.transform();
    }
    auto& reel = clean.scene->CreateGameObject("Reel", roots[0]);
    auto& box = reel.AddComponent<engine::BoxCollider>();
    box.SetSize({1, 1, 1});
    box.SetIsTrigger(true);
    for (int pass = 0; pass < 2; ++pass) {
        reel.transform().SetParent(roots[pass], false);
        // Physics takes in the change of parent before the reel is moved onto the plant, so the
        // contact that follows belongs to the new body.
        engine::Physics::SyncTransforms();
        // Over one plant of the tile, then the next one along.
        reel.transform().SetPosition(plants.Position(static_cast<std::uint32_t>(pass)) +
                                     engine::Vector3(0, 0.5f, 0));
        engine::FrameLoop::RunFrame(*clean.scene, engine::Time::fixedDeltaTime);
        // Each pass expects exactly one arrival: the metre-wide box covers a single plant, and the
        // one from the pass before is already gathered.
        ASSERT_EQ(gatherers[pass]->entered.size(), 1u) << "pass " << pass;
        EXPECT_EQ(gatherers[pass]->entered[0], static_cast<std::uint32_t>(pass));
    }
    // The first body must not hear the second plant, which it would if the reel's contacts still
    // went to its former parent.
    EXPECT_EQ(gatherers[0]->entered.size(), 1u);
}
