/*
 * Checks the arithmetic of TweenExt on vectors, floats and colours. The last argument of
 * DoOperation changes meaning with the type: MoveTowards takes it as a distance to travel, Lerp
 * and InOutBack as a fraction of the way. An unsupported combination returns an empty result and
 * logs an error, so the result has to be tested before it is used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/framework/TweenExt.h"

using namespace game;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

TEST(TweenExtTest, VectorOperations) {
    struct Case {
        TweenType type;
        Vector3 start, end;
        float time;
        Vector3 expected;
    };
    // Lerp holds its fraction to 0..1, so 3 gives the end and -1 the start. No row changes z
    // between start and end, which lets the loop reuse it in 2D, where z is dropped.
    const Case cases[] = {
        {TweenType::MoveTowards, {0, 0, 0}, {10, 0, 0}, 4, {4, 0, 0}},
        {TweenType::MoveTowards, {0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},    // within reach: the end
        {TweenType::MoveTowards, {0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}}, // a negative step backs away
        {TweenType::MoveTowards, {1, 1, 1}, {1, 1, 1}, -2, {1, 1, 1}},
        {TweenType::Lerp, {0, 0, 0}, {10, 20, 0}, 0.25f, {2.5f, 5, 0}},
        {TweenType::Lerp, {0, 0, 0}, {10, 20, 0}, 3, {10, 20, 0}},
        {TweenType::Lerp, {0, 0, 0}, {10, 20, 0}, -1, {0, 0, 0}},
        {TweenType::InOutBack, {0, 0, 0}, {10, -10, 0}, 1, {10, -10, 0}},
        {TweenType::InOutBack, {0, 0, 0}, {10, -10, 0}, 0.5f, {5, -5, 0}},
        {TweenType::InOutBack, {0, 0, 0}, {10, -10, 0}, 7, {10, -10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " t " << c.time);
        const auto v3 = TweenExt::DoOperation(c.type, c.start, c.end, c.time);
        ASSERT_TRUE(v3);
        EXPECT_NEAR(glm::length(*v3 - c.expected), 0, 1e-5f);
        const auto v2 = TweenExt::DoOperation(c.type, Vector2(c.start), Vector2(c.end), c.time);
        ASSERT_TRUE(v2);
        EXPECT_NEAR(glm::length(*v2 - Vector2(c.expected)), 0, 1e-5f);
    }
}

TEST(TweenExtTest, BackEaseInOutOvershootsBothWaysAndEndsExactly) {
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 10, 0), 0);
    // The quarter points mirror each other about the midpoint 5: about 1 unit below the start,
    // then as much past the end.
    EXPECT_NEAR(TweenExt::BackEaseInOut(0, 10, 0.25f), -0.996818f, 1e-4f);
    EXPECT_NEAR(TweenExt::BackEaseInOut(0, 10, 0.75f), 10.996818f, 1e-4f);
    // Compared exactly, since adding a rounded difference to 0.1f need not give 0.3f back and a
    // finished tween must land on its end.
    EXPECT_EQ(TweenExt::BackEaseInOut(0.1f, 0.3f, 1), 0.3f);
    EXPECT_LT(TweenExt::BackEaseInOut(0, 10, -0.1f), 0); // no lower clamp
}

TEST(TweenExtTest, FloatAndColourOperationsAndUnsupportedTypes) {
    EXPECT_EQ(TweenExt::DoOperation(TweenType::MoveTowards, 1.0f, 0.0f, 0.25f), 0.75f);
    EXPECT_EQ(TweenExt::DoOperation(TweenType::MoveTowards, 1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(TweenExt::DoOperation(TweenType::Lerp, 0.0f, 4.0f, 0.25f), 1.0f);
    const Color from{1, 0, 0.5f, 1}, to{0, 1, 0.5f, 0};
    // Each channel steps by 0.25 on its own, so 1 becomes 0.75. A step along the whole colour
    // difference, about 1.73 long, would change it by only 0.14.
    EXPECT_EQ(TweenExt::DoOperation(TweenType::MoveTowards, from, to, 0.25f),
              (Color{0.75f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(TweenExt::DoOperation(TweenType::Lerp, from, to, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));

    engine::LogCapture log;
    EXPECT_FALSE(TweenExt::DoOperation(TweenType::InOutBack, 0.0f, 1.0f, 0.5f));
    EXPECT_FALSE(TweenExt::DoOperation(TweenType::InOutBack, from, to, 0.5f));
    EXPECT_FALSE(TweenExt::DoOperation(static_cast<TweenType>(2), Vector3(0), Vector3(1), 0.5f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST(TweenExtTest, ClampToPositiveZeroesNegativesAndNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a check for less than zero alone would let it
    // through.
    EXPECT_EQ(TweenExt::ClampToPositive({-1, nan, 2}), Vector3(0, 0, 2));
    EXPECT_TRUE(TweenExt::IsTowardsType(TweenType::MoveTowards));
    EXPECT_FALSE(TweenExt::IsTowardsType(TweenType::Lerp));
}
