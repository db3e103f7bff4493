#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HarvesterTestWorld.h"
#include "engine/tween/Tween.h"
#include "game/records/Hub.h"

using namespace game;
using engine::Vector3;

namespace {

float PathLength(const TruckChain& chain) {
    float length = 0;
    const auto& p = chain.Points();
    for (std::size_t i = 1; i < p.size(); ++i) length += engine::math::Distance(p[i], p[i - 1]);
    return length;
}

class HarvesterTruckTest : public ::testing::Test {
protected:
    // Drives the (stopped) harvester straight along +Z to `toZ`, recording and laying out each step.
    void DriveTo(float toZ, float step = 0.5f) {
        for (float z = bot.Position().z + step; z <= toZ + 1e-4f; z += step) {
            bot.transform().SetPosition({0, 0, z});
            bot.UpdateTrucks();
        }
    }
    std::vector<PlantData*> Cargo() const {
        std::vector<PlantData*> out;
        for (auto& t : bot.Trails()) out.push_back(t->CropType());
        return out;
    }

    harvtest::HarvesterWorld world;
    HarvesterMachine& bot = world.MakeHarvester("Bot");
};

} // namespace

TEST_F(HarvesterTruckTest, TrucksSitOnThePathAtTheirSpacingsAndThePathIsTrimmedToTheChain) {
    bot._firstTrailOffset = 1;
    bot._extraTrailDiscardDistance = 0.5f;
    for (int i = 0; i < 3; ++i) bot.SpawnTrail(world.kindA.get());
    DriveTo(40);

    // The anchor rides 1.8 m behind the harvester; spacings from it are 1, 3, 3.
    const float anchorZ = bot.TrailAnchorPosition().z;
    const float expected[] = {anchorZ - 1, anchorZ - 4, anchorZ - 7};
    ASSERT_EQ(bot.TrailLength(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TruckTrail& truck = *bot.Trails()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(truck.Position().z, expected[i], 1e-3f);
        EXPECT_NEAR(truck.Forward().z, 1, 1e-4f);
    }
    // Spacings 1 + 3 + 3 + 3 and the first truck's length twice more: 16, plus 3.5 - 0.5 of margin.
    EXPECT_NEAR(PathLength(bot.Chain()), 19, 1e-3f);
}

TEST_F(HarvesterTruckTest, TrucksAddedByOneGatherAreOnThePathAtOnce) {
    DriveTo(40);
    const float anchorZ = bot.TrailAnchorPosition().z;
    bot.Gather(world.MakeSheaf(*world.kindA, 3 * 750, {0, 0, 60}));
    ASSERT_EQ(bot.TrailLength(), 3);
    // Not stacked where they were taken (touching the harvester) until the next frame step.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(bot.Trails()[static_cast<std::size_t>(i)]->Position().z, anchorZ - 3.0f * i, 1e-3f);
}

TEST_F(HarvesterTruckTest, APathShorterThanTheFirstOffsetMovesNothingAndKeepsEveryPoint) {
    bot._firstTrailOffset = 5;
    bot.SpawnTrail(world.kindA.get());
    const Vector3 parked = bot.Trails()[0]->Position();
    DriveTo(4);
    EXPECT_EQ(bot.Trails()[0]->Position(), parked);
    EXPECT_EQ(bot.Chain().Points().size(), 8u); // untrimmed
    DriveTo(10);
    EXPECT_NE(bot.Trails()[0]->Position(), parked);
}

TEST_F(HarvesterTruckTest, TheNewestHarvestRidesFirstAndOlderCargoMovesBack) {
    PlantData* a = world.kindA.get();
    PlantData* b = world.kindB.get();
    bot.SpawnTrail(a);
    bot.SpawnTrail(b);
    EXPECT_EQ(Cargo(), (std::vector<PlantData*>{b, a}));
    bot.SpawnTrail(a);
    EXPECT_EQ(Cargo(), (std::vector<PlantData*>{a, b, a}));
    bot.SpawnTrail(b);
    EXPECT_EQ(Cargo(), (std::vector<PlantData*>{b, a, b, a}));
    // Every truck shows its cargo on its cargo point.
    for (auto& truck : bot.Trails()) {
        ASSERT_NE(truck->HarvestProp(), nullptr);
        EXPECT_EQ(truck->HarvestProp()->transform().parent(),
                  truck->CurrentHarvest()->HarvestTransform.Get());
        EXPECT_EQ(truck->Harvester(), &bot);
    }

    // A kind the truck cannot carry, and none, leave the cargo as it was.
    PlantData stranger("stranger");
    TruckTrail& first = *bot.Trails()[0];
    first.SetHarvestType(&stranger);
    first.SetHarvestType(nullptr);
    EXPECT_EQ(first.CropType(), b);
}

TEST_F(HarvesterTruckTest, ANewTruckPunchesAtMostTheFiveTrucksAheadAndGrowsItself) {
    for (int i = 0; i < 6; ++i) bot.SpawnTrail(world.kindA.get());
    // Tweens only: with physics running, the trucks stacked on the standing harvester would kill it.
    engine::Tween::Update(1, 1); // every animation of those additions has ended
    bot.SpawnTrail(world.kindA.get());
    ASSERT_EQ(bot.TrailLength(), 7);

    auto model = [&](int i) -> engine::Transform& {
        return *bot.Trails()[static_cast<std::size_t>(i)]->m_TruckModel;
    };
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(engine::Tween::IsTweening(model(i))) << i;
    EXPECT_FALSE(engine::Tween::IsTweening(model(5)));
    EXPECT_TRUE(engine::Tween::IsTweening(model(6)));
    EXPECT_EQ(model(6).localScale(), Vector3(0));
    engine::Tween::Update(1, 1);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(model(i).localScale().x, 1, 1e-4f) << i;
}

// The punch shakes the trucks ahead of a new one by a few percent: the tween library adds the punch
// to the scale, so a punch authored as a factor (1.05) doubled the truck behind the harvester.
TEST_F(HarvesterTruckTest, TheShippedPunchAndGrowStayNearTheTrucksSize) {
    for (int i = 0; i < 3; ++i) bot.SpawnTrail(world.kindA.get());
    engine::Tween::Update(1, 1);
    bot.SpawnTrail(world.kindA.get());
    float largest = 0, newest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        engine::Tween::Update(1.0f / 60, 1.0f / 60);
        for (const auto& truck : bot.Trails())
            largest = std::max(largest, truck->m_TruckModel->localScale().x);
        if (frame == 0) newest = bot.Trails().back()->m_TruckModel->localScale().x;
    }
    EXPECT_LE(largest, 1.2f);
    EXPECT_LT(newest, 0.2f) << "the new truck grows from small";
}

TEST_F(HarvesterTruckTest, DroppedTrucksGoBackToThePoolAndAreReused) {
    for (int i = 0; i < 3; ++i) bot.SpawnTrail(world.kindA.get());
    TruckTrail* first = bot.Trails()[0].Get();
    bot.Reset();
    EXPECT_EQ(bot.TrailLength(), 0);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->Position(), TruckTrail::_farAway);
    EXPECT_EQ(first->HarvestProp(), nullptr);
    EXPECT_FALSE(HarvesterObjSystem::Parts().Contains(first));

    for (int i = 0; i < 3; ++i) bot.SpawnTrail(world.kindB.get());
    EXPECT_EQ(world.pooler->GetTotalObjectCount(*world.truckTemplate), 3);
    EXPECT_TRUE(HarvesterObjSystem::Parts().Contains(bot.Trails()[0].Get()));
}

TEST_F(HarvesterTruckTest, ADeadHarvesterAddsNoTruckAndAZeroFacingKeepsTheRotation) {
    bot.SpawnTrail(world.kindA.get());
    TruckTrail& truck = *bot.Trails()[0];
    truck.SetForward({1, 0, 0});
    const engine::Quaternion facing = truck.Rotation();
    truck.SetForward(Vector3(0));
    EXPECT_EQ(truck.Rotation(), facing);

    bot.SetDead(HarvesterMachine::DeathReasonEnemy); // a bot's trucks burst
    bot.SpawnTrail(world.kindA.get());
    EXPECT_EQ(bot.TrailLength(), 0);
}

TEST_F(HarvesterTruckTest, TheRegistryFindsPartsWithinADistanceAndEmptiesOnCleanup) {
    bot.Run();
    bot.SpawnTrail(world.kindA.get());
    TruckTrail* truck = bot.Trails()[0].Get();
    truck->SetPos({4, 0, 3}); // 5 from the origin
    std::vector<TruckPart*> found{nullptr};
    HarvesterObjSystem::FindClosestNear({0, 0, 0}, 5, found);
    std::sort(found.begin() + 1, found.end());
    std::vector<TruckPart*> expected{&bot, truck};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found.front(), nullptr); // appended, not cleared
    EXPECT_EQ(std::vector<TruckPart*>(found.begin() + 1, found.end()), expected);

    found.clear();
    HarvesterObjSystem::FindClosestNear({0, 0, 0}, 4.99f, found);
    EXPECT_EQ(found, std::vector<TruckPart*>{&bot});
    Hub::Cleanup.Fire();
    EXPECT_TRUE(HarvesterObjSystem::Parts().Empty());
}
