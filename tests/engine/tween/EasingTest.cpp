/*
 * Checks the easing functions on their own, with no tween or scene running. One test walks a table
 * holding a sample time and expected value per curve, and also tries each curve at its ends and
 * beyond them. The other scans the punch curve finely and keeps its extremes, since its shape
 * shows in how far it swings.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Tween.h"

using engine::Ease;
using engine::Easing;

namespace {
struct Case {
    Ease ease;
    // InOutQuad at 0.25 gives 2 * 0.25 * 0.25 = 0.125.
    float t;
    float expected; // from the curves' closed forms
};
// In and Out curves at 0.5; InOut curves at 0.25, where a swapped family shows.
const Case kCases[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};
} // namespace

TEST(EasingTest, EveryCurveLandsOnItsEndsAndFollowsItsShape) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Compared exactly: a bare 2^(10(t - 1)) for InExpo would give about 0.001 here, not 0.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        // The table is rounded, hence the tolerance. Values may leave 0..1 between the ends, as
        // InBack does at -0.0877.
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
        // Times outside the tween clamp to its ends.
        EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST(EasingTest, PunchSwingsAndDecaysToRest) {
    float highest = 0, lowestElastic = 0, lowestStiff = 0;
    // Both ends are sampled, as i = 1000 gives t = 1.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        highest = std::max(highest, Easing::Punch(t, 10, 1));
        lowestElastic = std::min(lowestElastic, Easing::Punch(t, 10, 1));
        lowestStiff = std::min(lowestStiff, Easing::Punch(t, 10, 0));
    }
    EXPECT_GT(highest, 0.9f);
    EXPECT_LT(lowestElastic, -0.85f);
    EXPECT_EQ(lowestStiff, 0.0f); // no elasticity: never past the start
    EXPECT_EQ(Easing::Punch(0, 10, 1), 0.0f);
    EXPECT_EQ(Easing::Punch(1, 10, 1), 0.0f);
}
