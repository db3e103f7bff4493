/*
 * Checks how TruckChain places trucks at given distances back along a path whose newest point is
 * the head. Straight lays that path at one point per metre, so expected positions can be worked
 * out by hand. The tests walk back along it, ask for more than it holds, and cut off its old end.
 */
#include <gtest/gtest.h>

#include "game/harvester/TruckChain.h"

using engine::Vector3;
using game::TruckChain;

namespace {
// A straight path along +Z from 0 to `length`, one point per metre (oldest first).
TruckChain Straight(int length) {
    TruckChain c;
    for (int z = 0; z <= length; ++z) c.AddNextPoint({0, 0, static_cast<float>(z)});
    return c;
}
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_LT(glm::distance(a, b), 1e-4f) << a.z << " vs " << b.z;
}
} // namespace

TEST(TruckChainTest, WalkingBackPlacesPointsAtCumulativeSpacings) {
    TruckChain c = Straight(20);
    std::vector<Vector3> out;
    // Spacings add up from the newest point at z = 20: 1 back gives 19, 3 more gives 16, and so on
    // down to 4.
    c.GetTruckPositions({1, 3, 3, 3, 3, 3}, out);
    ASSERT_EQ(out.size(), 6u);
    const float expected[] = {19, 16, 13, 10, 7, 4};
    for (std::size_t i = 0; i < out.size(); ++i) ExpectNear(out[i], {0, 0, expected[i]});

    // Around a corner: 2 m back along -Z, then along -X.
    TruckChain bend;
    bend.AddNextPoint({-5, 0, 0});
    bend.AddNextPoint({0, 0, 0});
    bend.AddNextPoint({0, 0, 2});
    // Of the second spacing's 3 m, 1 m uses up the last leg and 2 m run on past the corner, giving
    // x = -2.
    bend.GetTruckPositions({1, 3}, out);
    ASSERT_EQ(out.size(), 2u);
    ExpectNear(out[0], {0, 0, 1});
    ExpectNear(out[1], {-2, 0, 0});
}

TEST(TruckChainTest, AShortPathGivesWhatFitsAndNoMore) {
    TruckChain exact = Straight(3);
    std::vector<Vector3> out;
    exact.GetTruckPositions({3, 3}, out);
    ASSERT_EQ(out.size(), 1u);
    ExpectNear(out[0], {0, 0, 0}); // the oldest end

    TruckChain tiny = Straight(1);
    // The vector still holds a point from the call before, so an empty result also shows that old
    // contents are dropped.
    tiny.GetTruckPositions({1.5f}, out);
    EXPECT_TRUE(out.empty());

    TruckChain single;
    single.AddNextPoint({0, 0, 0});
    single.GetTruckPositions({0, 1}, out);
    EXPECT_TRUE(out.empty());
}

TEST(TruckChainTest, TrimmingKeepsExactlyTheLengthFromTheNewestPoint) {
    TruckChain c = Straight(10);
    c.TrimToLength(3.5f);
    // The cut falls between two points, at 10 - 3.5 = 6.5, so a new end is made there: 6.5, 7, 8,
    // 9 and 10.
    ASSERT_EQ(c.Points().size(), 5u);
    ExpectNear(c.Points().front(), {0, 0, 6.5f});
    ExpectNear(c.Points().back(), {0, 0, 10});

    TruckChain longer = Straight(4);
    longer.TrimToLength(10);
    EXPECT_EQ(longer.Points().size(), 5u);
    ExpectNear(longer.Points().front(), {0, 0, 0});
}
