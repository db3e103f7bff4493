// Mutated authored files: every loader either loads them or refuses them with one line naming the file.
#include <gtest/gtest.h>

#include <cstdio>

#include "AssetFuzz.h"

namespace {

// The benchmark feeds 100,000.
constexpr long kInputs = fuzzkit::kSanitized ? 2000 : 10000;

TEST(AssetFuzzTest, EveryMutatedFileLoadsOrIsRefusedWithOneLineNamingIt) {
    asset_fuzz::Result result;
    {
        fuzzkit::QuietLog quiet;
        result = asset_fuzz::AssetFuzz(20240613u).Run(kInputs);
    }
    EXPECT_EQ(result.inputs, kInputs);
    EXPECT_EQ(result.failures, 0) << result.firstFailure;
    // The damage must reach the loaders' checks, and not every input may be refused.
    EXPECT_GT(result.refused, kInputs / 4);
    EXPECT_LT(result.refused, kInputs * 19 / 20);
    std::printf("asset fuzz: %ld inputs, %ld refused\n", result.inputs, result.refused);
}

} // namespace
