#pragma once
// A fresh temporary folder per test, with `dir` a prefs folder inside it not yet made; the whole
// folder goes afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestTempDir.h"
#include "engine/core/Log.h"

namespace prefstest {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PrefsDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleSink(false);
        ASSERT_FALSE(_root.path().empty());
        dir = _root.path() / "data";
    }

    std::filesystem::path dir;

private:
    testkit::TempDir _root{"cropline-prefs"};
};

} // namespace prefstest
