/*
 * Tests that a killed process never costs the store a finished save. Each trial forks a writer
 * that saves rising counters and reports each one through a pipe after its save returns. The
 * parent kills it after a random delay, drains the pipe, reopens the store and checks that the
 * record is whole and no older than the last report. The counter found there is where the next
 * trial must start.
 */
#include "engine/prefs/PrefsKillTrials.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/prefs/Prefs.h"

namespace engine {
namespace {
// Long and different for every counter, so a record mixed from two saves cannot pass.
std::string Payload(int counter) {
    // Everything derives from the counter, so the check can rebuild the expected text without
    // storing it. Lengths vary too: counter 1 gives 2109 letters, 60 gives 5708, and 61 is back at
    // 2048. The unsigned arithmetic is meant to wrap.
    std::uint32_t x = static_cast<std::uint32_t>(counter) * 2654435761u + 1u;
    std::string blob(2048 + static_cast<std::size_t>(counter % 61) * 61, ' ');
    for (char& c : blob) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>('a' + (x >> 27) % 26);
    }
    return fmt::format("{{\"counter\":{},\"blob\":\"{}\"}}", counter, blob);
}

// Stores one value of each type, all tied to the counter, so that values from different saves
// disagree.
void WriteRecord(Prefs& prefs, int counter) {
    prefs.SetInt("counter", counter);
    prefs.SetFloat("half", static_cast<float>(counter) * 0.5f);
    prefs.SetString("gamedata", Payload(counter));
}

// An empty store is whole too: it is what a directory holds before the first save.
bool IsWholeRecord(const Prefs& prefs, int& counter) {
    counter = prefs.GetInt("counter", 0);
    // GetInt's fallback looks like a stored 0, so presence is checked apart. Without a counter,
    // the other two keys must be absent as well.
    if (!prefs.HasKey("counter")) return !prefs.HasKey("gamedata") && !prefs.HasKey("half");
    return prefs.GetFloat("half", -1.0f) == static_cast<float>(counter) * 0.5f &&
           prefs.GetString("gamedata") == Payload(counter);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// False also when the pipe ends before `size` bytes arrive, which is how the parent notices that
// the writer is gone.
bool ReadAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reports the counter it starts from, then each counter once its save has returned.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int out) {
    // Leaves through _exit because a forked child must not run the parent's exit handlers or flush
    // its copied buffers. Status 2 means the pipe failed, 3 a save.
    Prefs prefs = Prefs::Open(dir);
    std::int64_t counter = prefs.GetInt("counter", 0);
    if (!WriteAll(out, &counter, sizeof counter)) ::_exit(2);
    for (;;) {
        ++counter;
        WriteRecord(prefs, static_cast<int>(counter));
        if (!prefs.Save()) ::_exit(3);
        // Reporting after Save makes each counter on the pipe a promise that the record is on
        // disk. A kill between the two leaves a saved counter that was not reported.
        if (!WriteAll(out, &counter, sizeof counter)) ::_exit(2);
    }
}

int CountSetAside(const std::filesystem::path& dir) {
    int count = 0;
    std::error_code error;
    for (auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().filename().string().find(".broken-") != std::string::npos) ++count;
    return count;
}

void SleepMicros(int micros) {
    // Splits into seconds and nanoseconds: 1500000 becomes 1 s and 500000000 ns. After a signal,
    // nanosleep puts the remaining time in `t`, so the loop sleeps just the rest.
    timespec t{micros / 1000000, (micros % 1000000) * 1000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}
} // namespace

KillTrialReport RunKillTrials(const std::filesystem::path& dir, int trials, std::uint32_t seed,
                              int maxDelayMicros) {
    KillTrialReport report;
    // The seed repeats the delays and choices, but where a kill lands still depends on scheduling.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay(0, maxDelayMicros);
    // Counts each loss but keeps only the first description.
    auto lose = [&](std::string what) {
        ++report.lost;
        if (report.firstLoss.empty()) report.firstLoss = fmt::format("trial {}: {}", report.trials, what);
    };

    int expected = 0;
    {
        Prefs start = Prefs::Open(dir);
        if (!IsWholeRecord(start, expected)) lose("the directory holds no whole record to start from");
    }
    // Files set aside by earlier runs are subtracted at the end.
    const int asideAtStart = CountSetAside(dir);

    for (; report.trials < trials; ++report.trials) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            lose(fmt::format("pipe: {}", std::strerror(errno)));
            break;
        }
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            lose(fmt::format("fork: {}", std::strerror(errno)));
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(dir, fds[1]);
        }
        ::close(fds[1]);

        std::int64_t started = -1;
        // If no save gets reported, the store must still hold the starting counter or the one
        // after it.
        std::int64_t last = expected;
        int completed = 0;
        bool ready = ReadAll(fds[0], &started, sizeof started);
        // Half the kills wait for a finished save, so the run proves a save is never lost
        // however slow the disk is.
        if (ready && rng() % 2 == 0 && ReadAll(fds[0], &last, sizeof last)) ++completed;
        if (ready) SleepMicros(delay(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Collects reports that were still in the pipe at the kill. It ends because the writer is
        // dead and the parent closed its own write end, so the read meets the end of the pipe.
        for (std::int64_t counter; ReadAll(fds[0], &counter, sizeof counter); ++completed) last = counter;
        ::close(fds[0]);
        report.saves += completed;
        if (completed > 0) ++report.trialsAfterASave;

        // Opened only after waitpid, so the writer can no longer touch the directory.
        Prefs prefs = Prefs::Open(dir);
        int loaded = 0;
        bool whole = IsWholeRecord(prefs, loaded);
        // Only the first matching cause is recorded, so a trial counts as one loss at most.
        if (!ready || started != expected) {
            lose(fmt::format("the writer started from {} instead of {}", started, expected));
        } else if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            lose(fmt::format("the writer stopped by itself (status {:#x})", status));
        } else if (!whole) {
            lose(fmt::format("the record for counter {} is not whole", loaded));
        } else if (loaded != last && loaded != last + 1) {
            lose(fmt::format("loaded counter {} after the writer had saved {}", loaded, last));
        }
        // Carries on from what was found, so one loss is not reported again in later trials.
        expected = prefs.GetInt("counter", 0);
    }
    report.setAside = CountSetAside(dir) - asideAtStart;
    return report;
}

} // namespace engine
