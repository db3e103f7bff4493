// Mutated save texts: the reader never crashes or throws and always gives a usable record; wrapped in
// checksum-valid store files, every one of them lets the game start.
#include <gtest/gtest.h>

#include <cstdio>

#include "SaveFuzz.h"

namespace {

// The benchmark feeds the full count.
constexpr long kInputs = fuzzkit::kSanitized ? 20000 : 100000;
constexpr long kEnvelopes = fuzzkit::kSanitized ? 2000 : 20000;

TEST(SaveFuzzTest, EveryMutatedTextGivesAUsableRecord) {
    game::GameData::ResetForTests();
    progress_fuzz::Result result;
    {
        fuzzkit::QuietLog quiet;
        result = progress_fuzz::SaveFuzz(20240611u).Run(kInputs);
    }
    game::GameData::ResetForTests();
    EXPECT_EQ(result.inputs, kInputs);
    EXPECT_EQ(result.failures, 0) << result.firstFailure;
    // The mutations must reach the reader's value checks, not only its JSON parser.
    EXPECT_GT(result.partlyRead, kInputs / 20);
    EXPECT_LT(result.unreadable, kInputs * 9 / 10);
    std::printf("save fuzz: %ld inputs, %ld unreadable, %ld partly read\n", result.inputs, result.unreadable,
                result.partlyRead);
}

TEST(SaveFuzzTest, EveryChecksumValidStoreFileLetsTheGameStart) {
    progress_fuzz::Result result;
    {
        fuzzkit::QuietLog quiet;
        result = progress_fuzz::SaveFuzz(20240612u).RunEnvelopes(kEnvelopes);
    }
    game::GameData::ResetForTests();
    EXPECT_EQ(result.inputs, kEnvelopes);
    EXPECT_EQ(result.failures, 0) << result.firstFailure;
    // Both ways out are taken: files that load, and files refused and set aside.
    EXPECT_GT(result.setAside, kEnvelopes / 20);
    EXPECT_LT(result.setAside, kEnvelopes * 9 / 10);
    std::printf("envelope fuzz: %ld inputs, %ld set aside\n", result.inputs, result.setAside);
}

} // namespace
