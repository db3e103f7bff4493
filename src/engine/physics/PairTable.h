#pragma once
// The overlapping pairs, keyed by the two colliders' world slots. Dense for walking, with an
// open-addressing index, and each slot's pairs linked through the pairs themselves so a collider
// that leaves finds its own pairs without walking everyone's; it only allocates when it grows past
// its largest size so far.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class PairTable {
public:
    struct Pair {
        std::uint64_t key;
        std::uint32_t a, b; // slots, a < b
        std::uint32_t seen; // last step the pair overlapped
        bool entered;       // OnTriggerEnter delivered
        // The neighbours in a's list ([0]) and in b's list ([1]).
        std::uint32_t next[2] = {kNone, kNone}, prev[2] = {kNone, kNone};
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }

    // Marks the pair as overlapping in `step`; true when it is new.
    bool Touch(std::uint32_t a, std::uint32_t b, std::uint32_t step) {
        std::uint64_t key = Key(a, b);
        if (Pair* p = Find(key)) {
            p->seen = step;
            return false;
        }
        if ((_pairs.size() + 1) * 2 > _slots.size()) Rehash(_slots.empty() ? 64 : _slots.size() * 2);
        if (a > b) std::swap(a, b);
        _pairs.push_back({key, a, b, step, false});
        const auto index = static_cast<std::uint32_t>(_pairs.size() - 1);
        Place(key, index);
        Link(index);
        return true;
    }

    // Room for this many pairs and slots before the table allocates. The index itself stays sized
    // to the pairs there are: a new pair probes one bucket at random, and a small index stays in
    // cache where a large one would cost a miss for every crop a reel reaches.
    void Reserve(std::size_t pairs, std::size_t slots) {
        _pairs.reserve(pairs);
        _slots.reserve(std::max<std::size_t>(64, std::bit_ceil(pairs * 2)));
        if (_heads.size() < slots) _heads.resize(slots, kNone);
    }

    // The index of one of `slot`'s pairs, or kNone.
    std::uint32_t FirstOf(std::uint32_t slot) const { return slot < _heads.size() ? _heads[slot] : kNone; }

    Pair* Find(std::uint64_t key) {
        std::size_t s = Slot(key);
        return s == npos ? nullptr : &_pairs[_slots[s].index];
    }

    // Swaps the last pair into `i`.
    void RemoveAt(std::size_t i) {
        Unlink(static_cast<std::uint32_t>(i));
        RemoveSlot(Slot(_pairs[i].key));
        if (i + 1 != _pairs.size()) {
            _pairs[i] = _pairs.back();
            _slots[Slot(_pairs[i].key)].index = static_cast<std::uint32_t>(i);
            Relink(static_cast<std::uint32_t>(i));
        }
        _pairs.pop_back();
    }

    std::vector<Pair>& pairs() { return _pairs; }
    std::size_t Size() const { return _pairs.size(); }
    void Clear() {
        _pairs.clear();
        for (auto& s : _slots) s.key = 0;
        for (auto& h : _heads) h = kNone;
    }

private:
    struct IndexSlot {
        std::uint64_t key = 0; // 0: empty (a real key has b > a >= 0, so b > 0)
        std::uint32_t index = 0;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t Hash(std::uint64_t k) const {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 33;
        return static_cast<std::size_t>(k) & (_slots.size() - 1);
    }
    std::size_t Slot(std::uint64_t key) const {
        if (_slots.empty()) return npos;
        for (std::size_t s = Hash(key);; s = (s + 1) & (_slots.size() - 1)) {
            if (_slots[s].key == key) return s;
            if (_slots[s].key == 0) return npos;
        }
    }
    void Place(std::uint64_t key, std::uint32_t index) {
        std::size_t s = Hash(key);
        while (_slots[s].key) s = (s + 1) & (_slots.size() - 1);
        _slots[s] = {key, index};
    }
    void RemoveSlot(std::size_t hole) {
        std::size_t mask = _slots.size() - 1;
        _slots[hole].key = 0;
        for (std::size_t s = (hole + 1) & mask; _slots[s].key; s = (s + 1) & mask) {
            std::size_t home = Hash(_slots[s].key);
            bool movable = hole <= s ? (home <= hole || home > s) : (home <= hole && home > s);
            if (movable) {
                _slots[hole] = _slots[s];
                _slots[s].key = 0;
                hole = s;
            }
        }
    }
    void Rehash(std::size_t n) {
        _slots.assign(n, IndexSlot{});
        for (std::uint32_t i = 0; i < _pairs.size(); ++i) Place(_pairs[i].key, i);
    }

    static int SideOf(const Pair& p, std::uint32_t slot) { return p.a == slot ? 0 : 1; }
    std::uint32_t SlotOf(const Pair& p, int side) const { return side == 0 ? p.a : p.b; }

    // Puts pair i at the front of both its slots' lists.
    void Link(std::uint32_t i) {
        for (int side = 0; side < 2; ++side) {
            const std::uint32_t slot = SlotOf(_pairs[i], side);
            if (slot >= _heads.size())
                _heads.resize(std::max<std::size_t>(slot + 1, _heads.size() * 2), kNone);
            Pair& p = _pairs[i];
            p.prev[side] = kNone;
            p.next[side] = _heads[slot];
            if (p.next[side] != kNone) {
                Pair& n = _pairs[p.next[side]];
                n.prev[SideOf(n, slot)] = i;
            }
            _heads[slot] = i;
        }
    }
    void Unlink(std::uint32_t i) {
        const Pair& p = _pairs[i];
        for (int side = 0; side < 2; ++side)
            Repoint(SlotOf(p, side), p.prev[side], p.next[side], p.next[side], p.prev[side]);
    }
    // Pair i was just moved here from the back: its neighbours learn where it went.
    void Relink(std::uint32_t i) {
        const Pair& p = _pairs[i];
        for (int side = 0; side < 2; ++side) Repoint(SlotOf(p, side), p.prev[side], p.next[side], i, i);
    }
    // In `slot`'s list, the pair before (or the list's head) now leads to `prevLeadsTo`, and the pair
    // after now comes after `nextFollows`.
    void Repoint(std::uint32_t slot, std::uint32_t prev, std::uint32_t next, std::uint32_t prevLeadsTo,
                 std::uint32_t nextFollows) {
        if (prev != kNone) {
            Pair& q = _pairs[prev];
            q.next[SideOf(q, slot)] = prevLeadsTo;
        } else {
            _heads[slot] = prevLeadsTo;
        }
        if (next != kNone) {
            Pair& n = _pairs[next];
            n.prev[SideOf(n, slot)] = nextFollows;
        }
    }

    std::vector<Pair> _pairs;
    std::vector<IndexSlot> _slots;
    std::vector<std::uint32_t> _heads; // per slot: the first of its pairs, or kNone
};

} // namespace engine
