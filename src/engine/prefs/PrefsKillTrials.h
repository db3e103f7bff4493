#pragma once
// Kill trials for the store's crash safety, shared by its test and its benchmark. A forked writer
// saves records in a loop and is killed with SIGKILL at a random instant; the directory must then
// load the last record the writer finished saving or the one it was saving, whole.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct KillTrialReport {
    int trials = 0;
    // Kills after which the loaded record was not whole, or neither the old nor the new one.
    int lost = 0;
    // Files the loader had to move aside: a torn write shows here even when the backup saved the day.
    int setAside = 0;
    // Trials whose writer finished at least one save before the kill.
    int trialsAfterASave = 0;
    std::int64_t saves = 0;
    std::string firstLoss;
};

// dir may hold a record from earlier trials; it must hold nothing else the trials did not write.
// Each kill lands 0 to maxDelayMicros after the writer has loaded the store, or, in half the
// trials, after its first save has finished.
KillTrialReport RunKillTrials(const std::filesystem::path& dir, int trials, std::uint32_t seed = 1,
                              int maxDelayMicros = 3000);

} // namespace engine
