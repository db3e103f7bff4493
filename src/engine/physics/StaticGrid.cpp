#include "engine/physics/StaticGrid.h"

namespace engine {
namespace {
// An entry's width as a query's reach: a hair more, so that rounding never leaves out its cell.
float Widened(float width) {
    return width * 1.0001f + 1e-4f;
}

std::uint8_t LayerOf(const Collider& c) {
    const int layer = c.gameObject().layer();
    return layer >= 0 && layer < 32 ? static_cast<std::uint8_t>(layer) : std::uint8_t{255};
}
} // namespace

std::int32_t StaticGrid::Add(Collider& c, const WorldShape& s, bool trigger) {
    c.gameObject().WatchLayer();
    Entry e;
    e.collider = &c;
    return Push(e, s, c._slot, LayerOf(c), trigger);
}

std::int32_t StaticGrid::Add(TriggerSet& set, std::uint32_t shape, const WorldShape& s, std::uint32_t slot) {
    Entry e;
    e.set = &set;
    e.setShape = shape;
    const int layer = set.layer();
    return Push(e, s, slot, layer >= 0 && layer < 32 ? static_cast<std::uint8_t>(layer) : std::uint8_t{255},
                true);
}

void StaticGrid::ReadShape(Hot& h, const WorldShape& s, const Aabb& box) {
    h.minY = box.min.y;
    h.maxY = box.max.y;
    const bool plain = s.type == ColliderShape::Sphere && s.seg == Vector3(0) && s.radius >= 0;
    h.center = s.center;
    h.radius = plain ? s.radius : -1.0f;
}

void StaticGrid::Fill(Entry& e, Hot& h, const WorldShape& s, std::uint32_t slot, std::uint8_t layer,
                      bool trigger) {
    e.shape = s;
    e.box = ShapeAabb(s);
    h = Hot{};
    h.slot = slot;
    h.layer = layer;
    _layers |= h.LayerBit();
    ReadShape(h, s, e.box);
    h.active = true;
    h.trigger = trigger;
}

std::int32_t StaticGrid::Push(Entry& e, const WorldShape& s, std::uint32_t slot, std::uint8_t layer,
                              bool trigger) {
    Hot h;
    Fill(e, h, s, slot, layer, trigger);
    _entries.push_back(e);
    _hot.push_back(h);
    ++_live;
    ++_pending;
    return static_cast<std::int32_t>(_entries.size() - 1);
}

bool StaticGrid::HoldsInOrder(const std::vector<Collider*>& colliders) const {
    if (_dead != 0 || _pending != 0 || _entries.size() != colliders.size()) return false;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        if (_entries[i].collider != colliders[i] || !colliders[i]) return false;
    return true;
}

void StaticGrid::BeginRefill() {
    _layers = 0;
    _live = _pending = _entries.size();
    _dead = 0;
}

void StaticGrid::Refill(std::size_t index, const WorldShape& s, bool trigger) {
    Entry& e = _entries[index];
    e.placed = false;
    Fill(e, _hot[index], s, e.collider->_slot, LayerOf(*e.collider), trigger);
}

void StaticGrid::Reactivate(std::int32_t index, std::uint32_t slot) {
    Hot& h = _hot[static_cast<std::size_t>(index)];
    h.slot = slot;
    if (_entries[static_cast<std::size_t>(index)].placed && !h.active) ReturnToFront(index);
    h.active = true;
}

std::int32_t& StaticGrid::IndexOf(const Entry& e) {
    return e.collider ? e.collider->*_index : e.set->_shapes[e.setShape].gridEntry;
}

bool StaticGrid::Update(std::int32_t index, const WorldShape& s, bool trigger) {
    Entry& e = _entries[static_cast<std::size_t>(index)];
    Hot& h = _hot[static_cast<std::size_t>(index)];
    if (e.collider) {
        h.layer = LayerOf(*e.collider);
        h.slot = e.collider->_slot;
        _layers |= h.LayerBit();
    }
    Aabb box = ShapeAabb(s);
    if (e.placed) {
        const float maxX = _originX + _cellSize * static_cast<float>(_nx);
        const float maxZ = _originZ + _cellSize * static_cast<float>(_nz);
        if (box.min.x < _originX || box.min.z < _originZ || box.max.x > maxX || box.max.z > maxZ)
            return false;
        int x0, z0, x1, z1;
        CellRange(box, x0, z0, x1, z1); // inside the grid, as just checked
        if (x0 != e.cell[0] || z0 != e.cell[1] || x1 != e.cell[2] || z1 != e.cell[3]) return false;
    }
    e.shape = s;
    e.box = box;
    ReadShape(h, s, box);
    h.trigger = trigger;
    if (e.placed && _loose) {
        // Grown in place: queries must reach back as far as it now spans, and past two cells the
        // lists that name every cell serve them again (until the next rebuild weighs it anew).
        _widestX = std::max(_widestX, Widened(box.max.x - box.min.x));
        _widestZ = std::max(_widestZ, Widened(box.max.z - box.min.z));
        _loose = WidestWithinTwoCells();
    }
    if (e.placed) {
        ItemsOf(index, e);
        if (!h.active) ReturnToFront(index);
    }
    h.active = true;
    return true;
}

void StaticGrid::ReturnToFront(std::int32_t index) {
    const Entry& e = _entries[static_cast<std::size_t>(index)];
    // In cell c of one set of lists: from behind the cell's active items to the front of them.
    auto toFront = [index](Lists& lists, std::uint32_t c) {
        if (Item* it = lists.Find(c, static_cast<std::uint32_t>(index), true)) {
            std::swap(*it, lists.items[lists.start[c] + lists.live[c]]);
            ++lists.live[c];
        }
    };
    EachListing(e, toFront);
}

void StaticGrid::Kill(std::int32_t index) {
    Entry& e = _entries[static_cast<std::size_t>(index)];
    if (!e.Alive()) return;
    e.collider = nullptr;
    e.set = nullptr;
    Deactivate(index);
    --_live;
    if (e.placed)
        ++_dead;
    else
        --_pending;
}

void StaticGrid::Reserve(std::size_t entries) {
    // A rebuild makes at most 4n + 64 cells; an entry is listed once per cell it covers.
    const std::size_t cells = 4 * entries + 64;
    _entries.reserve(entries);
    _hot.reserve(entries);
    _cells.Reserve(cells, 4 * entries); // such a grid keeps no once-per-entry lists
    _fill.reserve(2 * cells);
}

void StaticGrid::RefreshLayers() {
    _layers = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].Alive()) continue;
        if (_entries[i].collider) _hot[i].layer = LayerOf(*_entries[i].collider);
        _layers |= _hot[i].LayerBit();
    }
}

void StaticGrid::Clear() {
    _layers = 0;
    for (Entry& e : _entries)
        if (e.Alive()) IndexOf(e) = -1;
    _entries.clear();
    _hot.clear();
    _cells.Clear();
    _once.Clear();
    _loose = false;
    _nx = _nz = 0;
    _live = _dead = _pending = 0;
}

void StaticGrid::RebuildIfNeeded() {
    if (_pending > 0 || _dead > std::max<std::size_t>(1024, _live / 2)) Rebuild();
}

bool StaticGrid::CellRange(const Aabb& box, int& x0, int& z0, int& x1, int& z1) const {
    const float maxX = _originX + _cellSize * static_cast<float>(_nx);
    const float maxZ = _originZ + _cellSize * static_cast<float>(_nz);
    if (box.max.x < _originX || box.max.z < _originZ || box.min.x > maxX || box.min.z > maxZ) return false;
    x0 = CellOf(box.min.x, _originX, _nx);
    x1 = CellOf(box.max.x, _originX, _nx);
    z0 = CellOf(box.min.z, _originZ, _nz);
    z1 = CellOf(box.max.z, _originZ, _nz);
    return true;
}

std::uint32_t StaticGrid::NextStamp() {
    if (++_stamp == 0) {
        for (Hot& h : _hot) h.stamp = 0;
        _stamp = 1;
    }
    return _stamp;
}

void StaticGrid::ItemsOf(std::int32_t index, const Entry& e) {
    auto rewrite = [&](Lists& lists, std::uint32_t c) {
        if (Item* it = lists.Find(c, static_cast<std::uint32_t>(index), false))
            *it = {it->entry, e.box.min.x, e.box.max.x, e.box.min.z, e.box.max.z};
    };
    EachListing(e, rewrite);
}

void StaticGrid::Rebuild() {
    // Drop dead entries; the survivors' colliders learn their new index.
    std::size_t n = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].Alive()) continue;
        if (i != n) {
            _entries[n] = _entries[i];
            _hot[n] = _hot[i];
        }
        IndexOf(_entries[n]) = static_cast<std::int32_t>(n);
        _entries[n].placed = true;
        _hot[n].stamp = 0;
        ++n;
    }
    _entries.resize(n);
    _hot.resize(n);
    _live = n;
    _dead = _pending = 0;
    _stamp = 0;
    if (n == 0) {
        _nx = _nz = 0;
        _cells.Clear();
        _once.Clear();
        _loose = false;
        return;
    }

    Vector3 lo = _entries[0].box.min, hi = _entries[0].box.max;
    double diameters = 0;
    for (const Entry& e : _entries) {
        lo = glm::min(lo, e.box.min);
        hi = glm::max(hi, e.box.max);
        diameters += std::max(e.box.max.x - e.box.min.x, e.box.max.z - e.box.min.z);
    }
    const double width = std::max(1e-3, static_cast<double>(hi.x - lo.x));
    const double depth = std::max(1e-3, static_cast<double>(hi.z - lo.z));
    // About four colliders per cell at the field's own density, and no cell smaller than a collider.
    double cell = std::max(
        {2.0 * std::sqrt(width * depth / static_cast<double>(n)), diameters / static_cast<double>(n), 1e-3});
    auto cellsAlong = [](double extent, double size) { return static_cast<long long>(extent / size) + 1; };
    while (cellsAlong(width, cell) * cellsAlong(depth, cell) > static_cast<long long>(4 * n + 64))
        cell *= 1.25;
    _cellSize = static_cast<float>(cell);
    _nx = static_cast<int>(cellsAlong(width, cell));
    _nz = static_cast<int>(cellsAlong(depth, cell));
    _originX = lo.x;
    _originZ = lo.z;

    const std::size_t cells = static_cast<std::size_t>(_nx) * static_cast<std::size_t>(_nz);
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = _entries[i];
        CellRange(e.box, e.cell[0], e.cell[1], e.cell[2], e.cell[3]);
    }
    LayOut(
        n, cells, _cells, [this](std::size_t i, auto&& at) { EachCellOf(_entries[i], at); },
        [this](std::size_t i) {
            const Entry& e = _entries[i];
            const bool spans = e.cell[0] != e.cell[2] || e.cell[1] != e.cell[3];
            return Item{static_cast<std::uint32_t>(i) | (spans ? kSpansCells : 0u), e.box.min.x, e.box.max.x,
                        e.box.min.z, e.box.max.z};
        });
    BuildLoose(n, cells);
}

// Small colliders packed closer than their own size (a dense field of crops) are each listed in
// about four cells; a box query meets fewer of them, and each only once, through lists that name
// each in one cell. Where they are listed in fewer than two cells on average, the lists as they are
// serve as well.
void StaticGrid::BuildLoose(std::size_t n, std::size_t cells) {
    _once.Clear();
    _loose = false;
    if (!_allowLoose || _cells.items.size() < 2 * n) return;
    _widestX = _widestZ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        _widestX = std::max(_widestX, _entries[i].box.max.x - _entries[i].box.min.x);
        _widestZ = std::max(_widestZ, _entries[i].box.max.z - _entries[i].box.min.z);
    }
    _widestX = Widened(_widestX);
    _widestZ = Widened(_widestZ);
    _loose = WidestWithinTwoCells();
    if (!_loose) return;
    LayOut(
        n, cells, _once, [this](std::size_t i, auto&& at) { at(LowCell(_entries[i])); },
        [this](std::size_t i) {
            const Entry& e = _entries[i];
            return Item{static_cast<std::uint32_t>(i), e.box.min.x, e.box.max.x, e.box.min.z, e.box.max.z};
        });
}

// One set of cell lists: every entry's item in each cell eachCell(i, at) names, active entries at
// the front of each cell's run and the rest behind them.
template <class EachCell, class ItemOf>
void StaticGrid::LayOut(std::size_t n, std::size_t cells, Lists& lists, EachCell&& eachCell,
                        ItemOf&& itemOf) {
    std::vector<std::uint32_t>& start = lists.start;
    std::vector<std::uint32_t>& live = lists.live;
    std::vector<Item>& items = lists.items;
    start.assign(cells + 1, 0);
    live.assign(cells, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const bool active = _hot[i].active;
        eachCell(i, [&](std::size_t c) {
            ++start[c + 1];
            if (active) ++live[c];
        });
    }
    for (std::size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    items.resize(start[cells]);
    _fill.resize(2 * cells);
    for (std::size_t c = 0; c < cells; ++c) {
        _fill[2 * c] = start[c];
        _fill[2 * c + 1] = start[c] + live[c];
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Item item = itemOf(i);
        const std::size_t side = _hot[i].active ? 0 : 1;
        eachCell(i, [&](std::size_t c) { items[_fill[2 * c + side]++] = item; });
    }
}

} // namespace engine
