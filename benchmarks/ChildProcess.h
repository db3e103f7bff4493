#pragma once
// Measurements in a child process: the game keeps caches and pools in statics, so every
// measurement that needs a clean program forks one.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <type_traits>

namespace bench {

// Runs `measure` in a child process and hands back what it returned (a value-initialised R when
// the child could not report).
template <class R> R InChild(const std::function<R()>& measure) {
    static_assert(std::is_trivially_copyable_v<R>);
    R result{};
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const R value = measure();
        ssize_t written = write(fds[1], &value, sizeof value);
        _exit(written == static_cast<ssize_t>(sizeof value) ? 0 : 1);
    }
    close(fds[1]);
    if (child < 0 || read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result))
        result = R{};
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return result;
}

} // namespace bench
