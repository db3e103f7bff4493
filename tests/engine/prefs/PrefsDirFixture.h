#pragma once
// A fresh temporary folder per test, with `dir` a prefs folder inside it not yet made; the whole
// folder goes afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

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
        std::string pattern = (std::filesystem::temp_directory_path() / "cropline-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        dir = _root / "data";
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    std::filesystem::path dir;

private:
    std::filesystem::path _root;
};

} // namespace prefstest
