#pragma once
// The static grid: colliders that never move, bucketed in a uniform grid over X and Z. (The world
// keeps two more, rebuilt at every sync: colliders that move but only need finding, and the
// triggers of bodies.) Cells are sized from the colliders themselves (a few per cell), so a query
// costs the same in a small field as in a large one. Cells are packed in one array (rebuilt in one pass after
// colliders are added). Each cell keeps its active entries at the front of its run: disabling an entry only
// flags it, and the first query to meet it there moves it behind them, so a harvested patch soon costs
// queries nothing and colliders that come and go in place cost no rebuild. A collider is listed in
// every cell it covers; where small colliders are packed closer than their own size, box queries
// use a second set of lists that names each once (see BuildLoose).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/Shapes.h"

namespace engine {

class StaticGrid {
public:
    // `index`: the collider's field that holds its entry here (a collider may be on two grids).
    explicit StaticGrid(std::int32_t Collider::*index = &Collider::_gridEntry) : _index(index) {}

    // What a query reads of every entry its box meets, packed apart from the shapes so passing
    // over crops touches a few bytes each (three to a cache line), not a whole entry.
    struct Hot {
        std::uint32_t stamp = 0;
        std::uint32_t slot = 0; // the collider's slot in the world's pair table while active
        float minY = 0, maxY = 0;
        // A plain sphere (a crop) is met from here without reading its entry; radius < 0: any
        // other shape, met through entry(index).shape.
        Vector3 center{0};
        float radius = -1;
        bool active = false;
        bool trigger = false;
        std::uint8_t layer = 0; // the collider's layer as last read (see RefreshLayers); 255: none
        std::uint32_t LayerBit() const { return layer < 32 ? 1u << layer : 0u; }
    };
    struct Entry {
        Collider* collider = nullptr; // or a trigger set's shape; neither: dead, dropped at the next rebuild
        TriggerSet* set = nullptr;
        std::uint32_t setShape = 0;
        WorldShape shape;
        Aabb box;
        bool placed = false;          // in the cell arrays (else waiting for the rebuild)
        int cell[4] = {0, 0, -1, -1}; // x0, z0, x1, z1 of the cells it was placed in
        bool Alive() const { return collider || set; }
    };

    std::int32_t Add(Collider& c, const WorldShape& s, bool trigger);
    // A trigger set's shape, holding pair slot `slot`.
    std::int32_t Add(TriggerSet& set, std::uint32_t shape, const WorldShape& s, std::uint32_t slot);
    // A deactivated set shape back in play, as it was, with its new slot.
    void Reactivate(std::int32_t index, std::uint32_t slot);
    // Puts an entry back in play with a new shape; false when it left its cells and must be re-added.
    bool Update(std::int32_t index, const WorldShape& s, bool trigger);
    void Deactivate(std::int32_t index) { _hot[static_cast<std::size_t>(index)].active = false; }
    void Kill(std::int32_t index);
    void RebuildIfNeeded();
    void Clear();
    // A grid refilled every step with the same colliders: when it holds exactly `colliders`, in that
    // order, laid out since any was added or killed, BeginRefill and a Refill of each entry in turn
    // leave it as Clear and an Add of each would, without moving the entries.
    bool HoldsInOrder(const std::vector<Collider*>& colliders) const;
    void BeginRefill();
    void Refill(std::size_t index, const WorldShape& s, bool trigger);
    // Room for `entries` entries and the cells a rebuild makes for them, so that a grid rebuilt at
    // every step does not allocate while it stays under that.
    void Reserve(std::size_t entries);

    // Lets box queries use lists that name each entry once (see BuildLoose); for a grid that is
    // built once and queried often, not one rebuilt at every step.
    void AllowLoose(bool allow) { _allowLoose = allow; }
    bool QueriesLoose() const { return _loose; }
    std::size_t LiveCount() const { return _live; }
    bool Empty() const { return _live == 0; }
    // Every layer a live entry is on, as last read; RefreshLayers reads them all again (after a
    // layer change anywhere).
    std::uint32_t Layers() const { return _layers; }
    void RefreshLayers();
    Entry& entry(std::int32_t i) { return _entries[static_cast<std::size_t>(i)]; }
    float cellSize() const { return _cellSize; }
    // The exact overlap and ray tests on entry `index` (`h` its hot part), as on its shape.
    bool Overlaps(std::int32_t index, const Hot& h, const WorldShape& other) const {
        return h.radius < 0 ? ShapesOverlap(other, _entries[static_cast<std::size_t>(index)].shape)
                            : SphereOverlap(other, h.center, h.radius);
    }
    bool Ray(std::int32_t index, const Hot& h, const Vector3& origin, const Vector3& dir, float maxT,
             float& t, Vector3& normal) const {
        return h.radius < 0
                   ? RayShape(_entries[static_cast<std::size_t>(index)].shape, origin, dir, maxT, t, normal)
                   : RayShape(PlainSphere(h), origin, dir, maxT, t, normal);
    }

    // Calls visit(index, hot) once for each active entry whose box meets `box`; Overlaps(index, hot,
    // shape) then meets it exactly.
    template <class F> void Query(const Aabb& box, F&& visit) {
        if (_nx == 0) return;
        int x0, z0, x1, z1;
        if (!_loose) {
            if (CellRange(box, x0, z0, x1, z1)) Scan<true>(_cells, x0, z0, x1, z1, box, NextStamp(), visit);
            return;
        }
        // Each entry is listed once, in the cell of its box's low corner: the cells from the box's
        // low corner less the widest entry's size to its high corner hold every entry it can meet.
        Aabb reach = box;
        reach.min.x -= _widestX;
        reach.min.z -= _widestZ;
        if (CellRange(reach, x0, z0, x1, z1)) Scan<false>(_once, x0, z0, x1, z1, box, 0, visit);
    }

    // Nearest active entry along the ray that `accept(hot)` lets through, within maxT.
    template <class F>
    std::int32_t Raycast(const Vector3& origin, const Vector3& dir, float maxT, F&& accept, float& t,
                         Vector3& normal);

private:
    static WorldShape PlainSphere(const Hot& h) {
        WorldShape w;
        w.center = h.center;
        w.radius = h.radius;
        return w;
    }
    // Keeps the height of the shape's box in its hot part, and a plain sphere's centre and radius.
    static void ReadShape(Hot& h, const WorldShape& s, const Aabb& box);

    struct Item {
        std::uint32_t entry; // index, plus kSpansCells
        float minX, maxX, minZ, maxZ;
    };
    static constexpr std::uint32_t kSpansCells = 0x80000000u;
    static constexpr std::uint32_t kIndexMask = 0x7FFFFFFFu;

    // One set of cell lists: cell c's items are items[start[c]] up to items[start[c + 1]], and
    // every active entry's item is among the first live[c] of them.
    struct Lists {
        std::vector<std::uint32_t> start; // one per cell, and one past the last
        std::vector<std::uint32_t> live;
        std::vector<Item> items;
        void Clear() {
            start.clear();
            live.clear();
            items.clear();
        }
        void Reserve(std::size_t cells, std::size_t itemCount) {
            start.reserve(cells + 1);
            live.reserve(cells);
            items.reserve(itemCount);
        }
        // Entry `index`'s item in cell c (only among those behind the live ones, with behindLive), or null.
        Item* Find(std::uint32_t c, std::uint32_t index, bool behindLive) {
            for (std::uint32_t i = behindLive ? start[c] + live[c] : start[c]; i < start[c + 1]; ++i)
                if ((items[i].entry & kIndexMask) == index) return &items[i];
            return nullptr;
        }
    };

    // The cells x0..x1 by z0..z1 of one set of lists; with kSpans, an entry listed in several of
    // them is visited at the first, by its stamp.
    template <bool kSpans, class F>
    void Scan(Lists& lists, int x0, int z0, int x1, int z1, const Aabb& box, std::uint32_t stamp, F& visit);

    void Rebuild();
    void BuildLoose(std::size_t n, std::size_t cells);
    template <class EachCell, class ItemOf>
    void LayOut(std::size_t n, std::size_t cells, Lists& lists, EachCell&& eachCell, ItemOf&& itemOf);
    // The cell of an entry's low corner, where the once-per-entry lists name it.
    std::uint32_t LowCell(const Entry& e) const {
        return static_cast<std::uint32_t>(e.cell[1] * _nx + e.cell[0]);
    }
    // f(cell) for every cell an entry covers.
    template <class F> void EachCellOf(const Entry& e, F&& f) const {
        for (int z = e.cell[1]; z <= e.cell[3]; ++z)
            for (int x = e.cell[0]; x <= e.cell[2]; ++x) f(static_cast<std::uint32_t>(z * _nx + x));
    }
    // f(lists, cell) for every cell list that names an entry: its low cell's once-per-entry list
    // while queries use those, and each cell it covers.
    template <class F> void EachListing(const Entry& e, F&& f) {
        if (_loose) f(_once, LowCell(e));
        EachCellOf(e, [&](std::uint32_t c) { f(_cells, c); });
    }
    // A wide collider would stretch every once-per-entry query over cells it does not need.
    bool WidestWithinTwoCells() const { return _widestX <= 2 * _cellSize && _widestZ <= 2 * _cellSize; }
    std::int32_t Push(Entry& e, const WorldShape& s, std::uint32_t slot, std::uint8_t layer, bool trigger);
    void Fill(Entry& e, Hot& h, const WorldShape& s, std::uint32_t slot, std::uint8_t layer, bool trigger);
    // Where an entry's owner keeps its index here.
    std::int32_t& IndexOf(const Entry& e);
    bool CellRange(const Aabb& box, int& x0, int& z0, int& x1, int& z1) const;
    // The cell along one axis (origin, n cells) that holds v, clamped to the grid: floor and a clamp,
    // without the call, and 0 for a value that is not a number.
    int CellOf(float v, float origin, int n) const {
        const float f = (v - origin) / _cellSize;
        if (!(f >= 1.0f)) return 0;
        if (f >= static_cast<float>(n - 1)) return n - 1;
        return static_cast<int>(f);
    }
    std::uint32_t NextStamp();
    void ItemsOf(std::int32_t index, const Entry& e);
    // Brings an entry's items back to the active front of each of its cells.
    void ReturnToFront(std::int32_t index);

    std::int32_t Collider::*_index;
    std::vector<Entry> _entries;
    std::vector<Hot> _hot; // one per entry, same index
    Lists _cells;          // every entry in each cell it covers
    // Each entry once, in the cell of its low corner: for box queries, while _loose (see BuildLoose).
    Lists _once;
    bool _allowLoose = false;
    bool _loose = false;
    float _widestX = 0, _widestZ = 0;
    std::vector<std::uint32_t> _fill; // rebuild scratch
    float _originX = 0, _originZ = 0, _cellSize = 1;
    int _nx = 0, _nz = 0;
    std::size_t _live = 0;
    std::uint32_t _layers = 0;
    std::size_t _dead = 0;
    std::size_t _pending = 0;
    std::uint32_t _stamp = 0;
};

template <bool kSpans, class F>
void StaticGrid::Scan(Lists& lists, int x0, int z0, int x1, int z1, const Aabb& box, std::uint32_t stamp,
                      F& visit) {
    const std::vector<std::uint32_t>& cellStart = lists.start;
    std::vector<std::uint32_t>& cellLive = lists.live;
    std::vector<Item>& items = lists.items;
    for (int z = z0; z <= z1; ++z) {
        const std::uint32_t row = static_cast<std::uint32_t>(z) * static_cast<std::uint32_t>(_nx);
        for (std::uint32_t c = row + static_cast<std::uint32_t>(x0);
             c <= row + static_cast<std::uint32_t>(x1); ++c) {
            const std::uint32_t start = cellStart[c];
            for (std::uint32_t i = start; i < start + cellLive[c];) {
                Item& it = items[i];
                if (it.maxX < box.min.x || it.minX > box.max.x || it.maxZ < box.min.z ||
                    it.minZ > box.max.z) {
                    ++i;
                    continue;
                }
                const std::uint32_t index = it.entry & kIndexMask;
                Hot& h = _hot[index];
                if (!h.active) {
                    // Left play since this cell was last crossed: behind the active ones with it,
                    // while the cell is at hand.
                    std::swap(it, items[start + --cellLive[c]]);
                    continue;
                }
                ++i;
                if (kSpans && (it.entry & kSpansCells)) {
                    if (h.stamp == stamp) continue;
                    h.stamp = stamp;
                }
                if (h.maxY < box.min.y || h.minY > box.max.y) continue;
                visit(static_cast<std::int32_t>(index), static_cast<const Hot&>(h));
            }
        }
    }
}

template <class F>
std::int32_t StaticGrid::Raycast(const Vector3& origin, const Vector3& dir, float maxT, F&& accept, float& t,
                                 Vector3& normal) {
    if (_nx == 0) return -1;
    // Walk the cells under the ray's shadow on the ground, nearest first; stop once a hit is nearer
    // than the next cell.
    const float maxX = _originX + _cellSize * static_cast<float>(_nx);
    const float maxZ = _originZ + _cellSize * static_cast<float>(_nz);
    float t0 = 0, t1 = maxT;
    const float o[2] = {origin.x, origin.z}, d[2] = {dir.x, dir.z};
    const float lo[2] = {_originX, _originZ}, hi[2] = {maxX, maxZ};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0.0f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return -1;
            continue;
        }
        float a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) return -1;
    int cx = CellOf(o[0] + d[0] * t0, _originX, _nx), cz = CellOf(o[1] + d[1] * t0, _originZ, _nz);
    int stepX = d[0] > 0 ? 1 : -1, stepZ = d[1] > 0 ? 1 : -1;
    auto boundary = [&](int c, int step, float origin0, float oo, float dd) {
        if (dd == 0.0f) return std::numeric_limits<float>::infinity();
        float edge = origin0 + _cellSize * static_cast<float>(step > 0 ? c + 1 : c);
        return (edge - oo) / dd;
    };
    float nextX = boundary(cx, stepX, _originX, o[0], d[0]);
    float nextZ = boundary(cz, stepZ, _originZ, o[1], d[1]);
    const float dtX = d[0] != 0.0f ? _cellSize / std::fabs(d[0]) : std::numeric_limits<float>::infinity();
    const float dtZ = d[1] != 0.0f ? _cellSize / std::fabs(d[1]) : std::numeric_limits<float>::infinity();

    std::uint32_t stamp = NextStamp();
    std::int32_t best = -1;
    float bestT = maxT;
    for (;;) {
        const std::uint32_t cell =
            static_cast<std::uint32_t>(cz) * static_cast<std::uint32_t>(_nx) + static_cast<std::uint32_t>(cx);
        for (std::uint32_t i = _cells.start[cell]; i < _cells.start[cell] + _cells.live[cell]; ++i) {
            std::uint32_t index = _cells.items[i].entry & kIndexMask;
            Hot& h = _hot[index];
            if (h.stamp == stamp) continue;
            h.stamp = stamp;
            if (!h.active || !accept(static_cast<const Hot&>(h))) continue;
            float ht;
            Vector3 hn;
            if (Ray(static_cast<std::int32_t>(index), h, origin, dir, bestT, ht, hn) && ht <= bestT) {
                best = static_cast<std::int32_t>(index);
                bestT = ht;
                normal = hn;
            }
        }
        float cellExit = std::min(nextX, nextZ);
        if (best >= 0 && bestT <= cellExit) break;
        if (cellExit > t1) break;
        if (nextX < nextZ) {
            cx += stepX;
            nextX += dtX;
            if (cx < 0 || cx >= _nx) break;
        } else {
            cz += stepZ;
            nextZ += dtZ;
            if (cz < 0 || cz >= _nz) break;
        }
    }
    if (best >= 0) t = bestT;
    return best;
}

} // namespace engine
