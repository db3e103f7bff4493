#include "engine/core/RecyclingHeap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine::recycling_heap {
namespace {

// Classes of 2^4 .. 2^20 bytes; larger blocks go straight to the system heap and back.
constexpr int kMinShift = 4;
constexpr int kMaxShift = 20;
constexpr int kClasses = kMaxShift - kMinShift + 1;
constexpr std::uint32_t kDirect = 0xFFFFFFFFu;

// Sits before every block; 16 bytes so the block keeps the system heap's alignment.
struct alignas(16) Header {
    std::uint32_t sizeClass;
    std::uint32_t unused;
    Header* next; // while free
};
static_assert(sizeof(Header) == 16);

struct Heap {
    std::mutex lock;
    std::array<Header*, kClasses> free{};
    std::array<std::size_t, kClasses> carved{}; // blocks of each class cut from slabs so far
    Stats stats;
};
// Never destroyed: blocks may be freed by statics torn down after this file's.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

int ClassOf(std::size_t size) {
    int shift = kMinShift;
    while ((std::size_t{1} << shift) < size) ++shift;
    return shift - kMinShift;
}

std::size_t BlockBytes(int c) {
    return sizeof(Header) + (std::size_t{1} << (c + kMinShift));
}

// An empty class takes a slab from the system heap and cuts it into blocks: as many as the class
// has handed out so far (so the system is asked about log2(peak) times per class), at least
// 16 KB worth, and at least one block. Called with the lock held.
void Refill(Heap& heap, int c) {
    const std::size_t bytes = BlockBytes(c);
    std::size_t count = std::max<std::size_t>({heap.carved[static_cast<std::size_t>(c)], 16384 / bytes, 1});
    auto* slab = static_cast<unsigned char*>(::operator new(count* bytes));
    for (std::size_t i = count; i-- > 0;) {
        auto* h = reinterpret_cast<Header*>(slab + i * bytes);
        h->sizeClass = static_cast<std::uint32_t>(c);
        h->next = heap.free[static_cast<std::size_t>(c)];
        heap.free[static_cast<std::size_t>(c)] = h;
    }
    heap.carved[static_cast<std::size_t>(c)] += count;
    ++heap.stats.fromSystem;
    heap.stats.bytesHeld += count * bytes;
}

} // namespace

void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > (std::size_t{1} << kMaxShift)) {
        auto* h = static_cast<Header*>(::operator new(sizeof(Header) + size));
        h->sizeClass = kDirect;
        return h + 1;
    }
    const int c = ClassOf(size);
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    Header*& head = heap.free[static_cast<std::size_t>(c)];
    if (!head)
        Refill(heap, c);
    else
        ++heap.stats.reused;
    Header* h = head;
    head = h->next;
    return h + 1;
}

void Prime() {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    for (int c = 0; c < kClasses; ++c)
        if (!heap.free[static_cast<std::size_t>(c)]) Refill(heap, c);
}

void Free(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->sizeClass == kDirect) {
        ::operator delete(h);
        return;
    }
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    h->next = heap.free[h->sizeClass];
    heap.free[h->sizeClass] = h;
}

Stats Read() {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    return heap.stats;
}

} // namespace engine::recycling_heap
