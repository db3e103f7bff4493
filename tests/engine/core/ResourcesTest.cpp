#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestTempDir.h"
#include "engine/core/Resources.h"

// A damaged asset folder may hold a file of any size: the text read stops one byte past the cap, so
// a reader with a bound refuses it by its size and the rest never reaches memory.
TEST(ResourcesTest, AHugeFileIsReadOnlyOnePastTheCap) {
    testkit::TempDir dir;
    const std::filesystem::path old = engine::Resources::Root();
    engine::Resources::SetRoot(dir.path());
    { std::ofstream(dir.path() / "small.txt") << "key:text\n"; }
    { std::ofstream(dir.path() / "huge.txt"); }
    std::filesystem::resize_file(dir.path() / "huge.txt", std::uintmax_t{4} << 30); // sparse: no disk used
    EXPECT_EQ(engine::Resources::LoadText("small"), "key:text\n");
    auto huge = engine::Resources::LoadText("huge.txt");
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->size(), engine::Resources::MaxTextBytes + 1);
    EXPECT_FALSE(engine::Resources::LoadText("missing.txt").has_value());
    engine::Resources::SetRoot(old);
}
