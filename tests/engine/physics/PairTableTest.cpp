/*
 * Applies one random run of touches and removals to a pair table and to a plain std::set, then
 * checks that both hold the same pairs. For each slot the check walks the list from FirstOf along
 * the next links and compares it with the set's pairs that name the slot. The seed is fixed, so a
 * failing run repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/PairTable.h"

using engine::PairTable;

namespace {
// Every slot's list, read through FirstOf and the links, against a plain set of pairs.
void ExpectListsMatch(const PairTable& table, const std::set<std::pair<std::uint32_t, std::uint32_t>>& model,
                      std::uint32_t slots) {
    auto& pairs = const_cast<PairTable&>(table).pairs();
    ASSERT_EQ(pairs.size(), model.size());
    for (std::uint32_t s = 0; s < slots; ++s) {
        std::set<std::pair<std::uint32_t, std::uint32_t>> listed;
        for (std::uint32_t i = table.FirstOf(s); i != PairTable::kNone;) {
            ASSERT_LT(i, pairs.size());
            const auto& p = pairs[i];
            ASSERT_TRUE(p.a == s || p.b == s);
            ASSERT_TRUE(listed.insert({p.a, p.b}).second) << "a pair listed twice for slot " << s;
            // A pair sits in two lists at once: next[0] carries on the list of p.a and next[1]
            // that of p.b. Taking the wrong link would stray into the other slot's list.
            i = p.next[p.a == s ? 0 : 1];
        }
        std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (auto& pr : model)
            if (pr.first == s || pr.second == s) expected.insert(pr);
        ASSERT_EQ(listed, expected) << "slot " << s;
    }
}
} // namespace

// Random touches and removals (from the middle, the back, and a whole slot at a time) keep every
// slot's list exactly its pairs.
TEST(PairTable, EachSlotListsExactlyItsPairsThroughTouchesAndRemovals) {
    std::mt19937 rng(7);
    PairTable table;
    std::set<std::pair<std::uint32_t, std::uint32_t>> model;
    const std::uint32_t slots = 40;
    for (int round = 0; round < 3000; ++round) {
        const int op = static_cast<int>(rng() % 10);
        if (op < 6) {
            std::uint32_t a = rng() % slots, b = rng() % slots;
            if (a == b) continue;
            const bool fresh = table.Touch(a, b, 1);
            // The model keeps the smaller slot first, so touching (7, 3) after (3, 7) must not
            // count as new.
            EXPECT_EQ(fresh, model.insert({std::min(a, b), std::max(a, b)}).second);
        } else if (op < 9 && table.Size() > 0) {
            const std::size_t i = rng() % table.Size();
            const auto& p = table.pairs()[i];
            // p refers into the table's own storage, so the model is updated before RemoveAt
            // changes it.
            model.erase({p.a, p.b});
            table.RemoveAt(i);
        } else {
            const std::uint32_t s = rng() % slots;
            // FirstOf is read again after each removal, so no index is carried across RemoveAt.
            for (std::uint32_t i; (i = table.FirstOf(s)) != PairTable::kNone;) {
                const auto& p = table.pairs()[i];
                model.erase({p.a, p.b});
                table.RemoveAt(i);
            }
        }
        if (round % 100 == 0) ExpectListsMatch(table, model, slots);
    }
    ExpectListsMatch(table, model, slots);
    table.Clear();
    model.clear();
    ExpectListsMatch(table, model, slots);
    EXPECT_TRUE(table.Touch(3, 5, 2));
    ExpectListsMatch(table, {{3, 5}}, slots);
}
