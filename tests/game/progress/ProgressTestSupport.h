#pragma once
// Small helpers shared by the progress tests.
#include <filesystem>
#include <string>

#include <stdlib.h>

#include "game/progress/GameData.h"

namespace progress_test {

// A fresh directory under the system's temporary one, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cropline-progress-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Every test starts and ends with no holder, no store and a new record.
struct CleanGameData {
    CleanGameData() { game::GameData::ResetForTests(); }
    ~CleanGameData() { game::GameData::ResetForTests(); }
};

} // namespace progress_test
