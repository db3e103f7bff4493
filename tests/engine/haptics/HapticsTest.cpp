/*
 * Plays haptic pulses into a recording backend and checks which steps start and when. Play starts
 * the first step at once and Update starts later ones as time is fed to it, so the tests control
 * the clock and never wait.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/haptics/Haptics.h"

using namespace engine;

namespace {

class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() { Haptics::SetBackend(recorder); }
    // The backend is shared by the whole program, so it is detached before the next test.
    ~HapticsTest() override { Haptics::SetBackend(nullptr); }
    std::shared_ptr<RecordingHaptics> recorder = std::make_shared<RecordingHaptics>();
};

TEST_F(HapticsTest, APatternPlaysItsStepsOnTimeWithoutBlocking) {
    Haptics::Play(HapticPulse::Success);
    ASSERT_EQ(recorder->pulses, std::vector<HapticPulse>{HapticPulse::Success});
    const auto pattern = Haptics::Pattern(HapticPulse::Success);
    ASSERT_EQ(pattern.size(), 2u);
    EXPECT_EQ(recorder->steps.size(), 1u);
    // Stops 0.01 s short of the second step's start; the next 0.02 s carries past it.
    Haptics::Update(pattern[0].seconds + pattern[0].gap - 0.01f);
    EXPECT_EQ(recorder->steps.size(), 1u);
    Haptics::Update(0.02f);
    EXPECT_EQ(recorder->steps.size(), 2u);
    Haptics::Update(1);
    EXPECT_EQ(recorder->steps.size(), 2u);

    // A new pulse replaces the rest of a running one.
    Haptics::Play(HapticPulse::Warning);
    Haptics::Play(HapticPulse::HeavyImpact);
    Haptics::Update(1);
    // Two steps from Success, the first of Warning and one of HeavyImpact make 4.
    EXPECT_EQ(recorder->steps.size(), 4u);
}

TEST_F(HapticsTest, EveryKindHasAPatternOfAudibleStrengthAndNoBackendIsQuiet) {
    // Walks the enum by number, so a kind added after HeavyImpact would not be covered.
    for (int k = 0; k <= static_cast<int>(HapticPulse::HeavyImpact); ++k) {
        const auto pulse = static_cast<HapticPulse>(k);
        SCOPED_TRACE(std::string(HapticPulseName(pulse)));
        ASSERT_FALSE(Haptics::Pattern(pulse).empty());
        for (const HapticStep& s : Haptics::Pattern(pulse)) {
            EXPECT_GT(s.seconds, 0);
            EXPECT_GT(s.low + s.high, 0);
        }
    }
    EXPECT_GT(Haptics::Pattern(HapticPulse::HeavyImpact)[0].low,
              Haptics::Pattern(HapticPulse::LightImpact)[0].low);
    Haptics::SetBackend(nullptr);
    Haptics::Play(HapticPulse::Selection);
    Haptics::Update(1);
    EXPECT_TRUE(recorder->pulses.empty());
}

} // namespace
