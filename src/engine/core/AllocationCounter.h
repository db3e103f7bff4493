#pragma once
// Replaces the program's global allocator with malloc and free and counts every allocation, so a
// benchmark or a test can show that a steady state allocates nothing. Include it in exactly one
// source file of a program that wants the count (the benchmarks and the steady-state tests); the
// game itself never does. It lives here because src/ is the one include root those programs share.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {

class AllocationCounter {
public:
    // Allocations of the whole program since it started: read it before and after what is measured.
    static std::uint64_t Count() { return s_count.load(std::memory_order_relaxed); }
    // Called at each allocation while set (the benchmarks' call-site tracing); it must not allocate.
    static void SetHook(void (*hook)()) { s_hook.store(hook, std::memory_order_relaxed); }
    // The replaced operators below call it; inlined, so a hook's call stack starts at operator new.
    [[gnu::always_inline]] static void Note() {
        s_count.fetch_add(1, std::memory_order_relaxed);
        if (auto hook = s_hook.load(std::memory_order_relaxed)) hook();
    }

private:
    inline static std::atomic<std::uint64_t> s_count{0};
    inline static std::atomic<void (*)()> s_hook{nullptr};
};

} // namespace engine

// GCC sees the malloc behind the replaced operator new and, once it inlines the pair, mistakes the
// matching free for a mismatch; the rest of the including file is covered too.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    engine::AllocationCounter::Note();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    engine::AllocationCounter::Note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
