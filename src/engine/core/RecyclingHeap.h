#pragma once
// A recycling heap of power-of-two blocks cut from slabs, for memory that comes and goes during
// play: physics pairs, proxies and shapes (the physics world routes Bullet's own allocations here),
// per-match counters. Freed blocks go back on their class's free list, so once a match has met its
// busiest moment nothing here asks the system heap again. Blocks are kept for the life of the
// program; thread-safe.
#include <cstddef>
#include <functional>
#include <new>
#include <unordered_map>
#include <utility>

namespace engine::recycling_heap {

void* Allocate(std::size_t size);
// Takes a first slab for every block size up to 1 MB now, so the first use of a size in play
// does not reach for the system heap (about 2.5 MB held).
void Prime();
void Free(void* p);

// For containers whose elements come and go during play.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) { Free(p); }
    template <class U> bool operator==(const Allocator<U>&) const { return true; }
};

// A hash map whose nodes come from this heap: keys added mid-match cost no system allocation.
template <class K, class V>
using UnorderedMap =
    std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, Allocator<std::pair<const K, V>>>;

// Base for objects made and dropped during play.
struct Recycled {
    static void* operator new(std::size_t size) { return Allocate(size); }
    static void operator delete(void* p) { Free(p); }
};

struct Stats {
    std::size_t fromSystem = 0; // slabs taken from the system heap
    std::size_t reused = 0;     // blocks handed out from the free lists without asking the system
    std::size_t bytesHeld = 0;  // bytes taken from the system heap and kept
};
Stats Read();

} // namespace engine::recycling_heap
