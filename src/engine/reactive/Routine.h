#pragma once
// Routines: small coroutines that the dispatcher resumes once per invocation of their phase.
//   Routine Blink() { for (;;) { ...; co_await NextInvocation{}; } }
// A routine first runs at the next invocation of its phase after it was started.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct NextInvocation {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    bool Done() const { return !_h || _h.done(); }
    // Runs to the next suspension; rethrows what the routine threw.
    void Resume() {
        if (Done()) return;
        _h.resume();
        if (_h.promise().error) std::rethrow_exception(std::exchange(_h.promise().error, nullptr));
    }

private:
    std::coroutine_handle<promise_type> _h;
};

} // namespace engine
