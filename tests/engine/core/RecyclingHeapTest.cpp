#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/RecyclingHeap.h"

using namespace engine;

TEST(RecyclingHeap, FreedBlocksComeBackForTheirSizeClassAndStayAligned) {
    void* a = recycling_heap::Allocate(40);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
    std::memset(a, 0xAB, 40);
    recycling_heap::Free(a);
    // 33..64 bytes share a class: the block just freed is the next one handed out.
    void* b = recycling_heap::Allocate(64);
    EXPECT_EQ(b, a);
    void* c = recycling_heap::Allocate(65); // the next class up
    EXPECT_NE(c, a);
    recycling_heap::Free(b);
    recycling_heap::Free(c);
    recycling_heap::Free(nullptr);

    // Blocks too big for a class go to the system and back.
    void* big = recycling_heap::Allocate(3u << 20);
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, 3u << 20);
    recycling_heap::Free(big);
    void* none = recycling_heap::Allocate(0);
    EXPECT_NE(none, nullptr);
    recycling_heap::Free(none);
}

TEST(RecyclingHeap, ASteadyChurnStopsAskingTheSystem) {
    std::vector<void*> live;
    auto churn = [&] {
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 3000; ++i) live.push_back(recycling_heap::Allocate(16 + (i % 200)));
            for (void* p : live) recycling_heap::Free(p);
            live.clear();
        }
    };
    churn();
    const std::size_t slabs = recycling_heap::Read().fromSystem;
    churn();
    EXPECT_EQ(recycling_heap::Read().fromSystem, slabs);

    // Containers on the heap's allocator work like any other.
    std::vector<int, recycling_heap::Allocator<int>> numbers;
    for (int i = 0; i < 1000; ++i) numbers.push_back(i);
    EXPECT_EQ(numbers[999], 999);
}
