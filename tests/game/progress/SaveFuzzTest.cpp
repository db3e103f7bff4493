// Mutated save texts: the reader never crashes or throws and always gives a usable record.
#include <gtest/gtest.h>

#include <cstdio>

#include "SaveFuzz.h"
#include "engine/core/Log.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define PROGRESS_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROGRESS_FUZZ_SANITIZED 1
#endif
#endif

// The benchmark feeds the full count; the sanitizer build, several times slower, a share of it.
#ifdef PROGRESS_FUZZ_SANITIZED
constexpr long kInputs = 20000;
#else
constexpr long kInputs = 100000;
#endif

TEST(SaveFuzzTest, EveryMutatedTextGivesAUsableRecord) {
    game::GameData::ResetForTests();
    bool logWasOn = engine::Log::Enabled();
    engine::Log::SetEnabled(false);
    progress_fuzz::SaveFuzz fuzz(20240611u);
    progress_fuzz::Result result = fuzz.Run(kInputs);
    engine::Log::SetEnabled(logWasOn);
    game::GameData::ResetForTests();
    EXPECT_EQ(result.inputs, kInputs);
    EXPECT_EQ(result.failures, 0) << result.firstFailure;
    // The mutations must reach the reader's value checks, not only its JSON parser.
    EXPECT_GT(result.partlyRead, kInputs / 20);
    EXPECT_LT(result.unreadable, kInputs * 9 / 10);
    std::printf("save fuzz: %ld inputs, %ld unreadable, %ld partly read\n", result.inputs, result.unreadable,
                result.partlyRead);
}

} // namespace
