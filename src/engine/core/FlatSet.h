#pragma once
// A set of pointers with constant-time insert, erase and lookup that allocates only when it grows:
// a dense array for walking plus an open-addressing index. Erase moves the last element into the
// hole, so the walk order is not insertion order.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T> class FlatSet {
public:
    bool Insert(T* p) {
        if (!p || Contains(p)) return false;
        if ((_items.size() + 1) * 2 > _slots.size()) Rehash(_slots.empty() ? 16 : _slots.size() * 2);
        _items.push_back(p);
        Place(p, static_cast<std::uint32_t>(_items.size() - 1));
        return true;
    }
    bool Erase(T* p) {
        std::size_t s = Find(p);
        if (s == npos) return false;
        std::uint32_t idx = _slots[s].index;
        RemoveSlot(s);
        T* last = _items.back();
        _items.pop_back();
        if (idx < _items.size()) {
            _items[idx] = last;
            _slots[Find(last)].index = idx;
        }
        return true;
    }
    bool Contains(const T* p) const { return Find(p) != npos; }
    // An empty set has no key to wipe: the update loops clear their start and stop buffers every
    // pass, and those are nearly always empty.
    void Clear() {
        if (_items.empty()) return;
        _items.clear();
        for (auto& s : _slots) s.key = nullptr;
    }
    std::size_t Size() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    T* First() const { return _items.empty() ? nullptr : _items.front(); }
    const std::vector<T*>& Items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    void Reserve(std::size_t n) {
        _items.reserve(n);
        if (n * 2 > _slots.size()) Rehash(NextPow2(n * 2));
    }

private:
    struct Slot {
        const T* key = nullptr;
        std::uint32_t index = 0;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static std::size_t NextPow2(std::size_t n) {
        std::size_t p = 16;
        while (p < n) p <<= 1;
        return p;
    }
    std::size_t Hash(const T* p) const {
        auto v = reinterpret_cast<std::uintptr_t>(p);
        v ^= v >> 17;
        v *= 0xed5ad4bbu;
        v ^= v >> 11;
        return static_cast<std::size_t>(v) & (_slots.size() - 1);
    }
    std::size_t Find(const T* p) const {
        if (_slots.empty() || !p) return npos;
        for (std::size_t s = Hash(p);; s = (s + 1) & (_slots.size() - 1)) {
            if (_slots[s].key == p) return s;
            if (!_slots[s].key) return npos;
        }
    }
    void Place(const T* p, std::uint32_t index) {
        std::size_t s = Hash(p);
        while (_slots[s].key) s = (s + 1) & (_slots.size() - 1);
        _slots[s] = {p, index};
    }
    // Backward-shift deletion keeps probe chains whole without tombstones.
    void RemoveSlot(std::size_t hole) {
        std::size_t mask = _slots.size() - 1;
        _slots[hole].key = nullptr;
        for (std::size_t s = (hole + 1) & mask; _slots[s].key; s = (s + 1) & mask) {
            std::size_t home = Hash(_slots[s].key);
            bool movable = hole <= s ? (home <= hole || home > s) : (home <= hole && home > s);
            if (movable) {
                _slots[hole] = _slots[s];
                _slots[s].key = nullptr;
                hole = s;
            }
        }
    }
    void Rehash(std::size_t n) {
        _slots.assign(n, Slot{});
        for (std::uint32_t i = 0; i < _items.size(); ++i) Place(_items[i], i);
    }
    std::vector<T*> _items;
    std::vector<Slot> _slots;
};

} // namespace engine
