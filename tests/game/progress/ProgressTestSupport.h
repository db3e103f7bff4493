#pragma once
// Small helpers shared by the progress tests.
#include "TestTempDir.h"
#include "game/progress/GameData.h"

namespace progress_test {

using testkit::TempDir;

// Every test starts and ends with no holder, no store and a new record.
struct CleanGameData {
    CleanGameData() { game::GameData::ResetForTests(); }
    ~CleanGameData() { game::GameData::ResetForTests(); }
};

} // namespace progress_test
