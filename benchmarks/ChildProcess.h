#pragma once
// Measurements in a child process: the game keeps caches and pools in statics, so every
// measurement that needs a clean program forks one.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace bench {

namespace detail {
// Hands `value` to the parent through `fd`; false when it could not be written whole.
template <class R> bool WriteBack(int fd, const R& value) {
    return write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

// Forks a child that runs `child(fd)`, which must write one R to fd and never return; hands back
// what it wrote (a value-initialised R when it wrote nothing whole).
template <class R, class Child> R ReadBack(Child&& child) {
    static_assert(std::is_trivially_copyable_v<R>);
    R result{};
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(1);
    }
    close(fds[1]);
    if (pid < 0 || read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = R{};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return result;
}

inline std::map<std::string, std::function<void(int)>>& FreshMeasures() {
    static std::map<std::string, std::function<void(int)>> measures;
    return measures;
}
constexpr const char* kFreshVariable = "CROPLINE_BENCH_FRESH"; // "name:fd"
} // namespace detail

// Runs `measure` in a child process and hands back what it returned (a value-initialised R when
// the child could not report).
template <class R> R InChild(const std::function<R()>& measure) {
    return detail::ReadBack<R>([&measure](int fd) { _exit(detail::WriteBack(fd, measure()) ? 0 : 1); });
}

// A measurement of a whole program, such as its peak memory, cannot be made in a forked child: the
// child starts with everything the bench has built up before it. InFreshProcess starts this binary
// anew to run only the measure registered under `name` (FreshMeasure), and hands back its result.
template <class R> struct FreshMeasure {
    static_assert(std::is_trivially_copyable_v<R>);
    FreshMeasure(const char* name, R (*measure)()) {
        detail::FreshMeasures()[name] = [measure](int fd) {
            if (!detail::WriteBack(fd, measure())) _exit(1);
        };
    }
};

template <class R> R InFreshProcess(const char* name) {
    return detail::ReadBack<R>([name](int fd) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
        setenv(detail::kFreshVariable, (std::string(name) + ":" + std::to_string(fd)).c_str(), 1);
        execl("/proc/self/exe", "cropline_bench", static_cast<char*>(nullptr));
    });
}

// In a program InFreshProcess started: runs the measure it asked for and returns true (main then
// exits); false in any other run.
inline bool RunFreshMeasureIfAsked() {
    const char* asked = std::getenv(detail::kFreshVariable);
    if (!asked) return false;
    const std::string text = asked;
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return true;
    const auto found = detail::FreshMeasures().find(text.substr(0, colon));
    const int fd = std::atoi(text.c_str() + colon + 1);
    if (found != detail::FreshMeasures().end() && fd > 2) found->second(fd);
    return true;
}

} // namespace bench
