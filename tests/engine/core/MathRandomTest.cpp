/*
 * Checks the angle helpers and seeded random draws against fixed values; angles are degrees that
 * wrap at 360, and a turn from Forward towards Right counts as positive.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/math/Math.h"

using namespace engine;

TEST(MathTest, AngleHelpersFollowTheCourseConvention) {
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    // The shorter way is taken across north: from 10 to 350 is -20, not 340.
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(math::SignedAngle(math::Forward, math::Right, math::Up), 90);
    EXPECT_FLOAT_EQ(math::SignedAngle(math::Forward, math::Left, math::Up), -90);
    Vector3 east = math::Euler(0, 90, 0) * math::Forward;
    EXPECT_NEAR(glm::distance(east, math::Right), 0, 1e-5);
    EXPECT_NEAR(math::DirectionToCourse(math::CourseToDirection(271)), 271, 1e-3);
    Vector3 e = math::EulerAngles(math::Euler(30, 200, 10));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    Quaternion look = math::LookRotation({1, 0, 1});
    EXPECT_NEAR(math::EulerAngles(look).y, 45, 1e-3);
}

TEST(RandomTest, SeededDrawsRepeatAndRespectTheirEnds) {
    Random::InitState(7);
    float a = Random::value();
    Random::InitState(7);
    EXPECT_EQ(a, Random::value());
    bool sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // Equal float ends give exactly that value.
        float f = Random::Range(2.0f, 2.0f);
        ASSERT_EQ(f, 2.0f);
        // The upper int end is excluded, so 1 is the largest draw from (0, 2) and must turn up at
        // least once.
        sawMax |= Random::Range(0, 2) == 1;
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
}
