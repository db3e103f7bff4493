/*
 * Stores instances in grid chunks and reaches them through handles that survive moves. A handle
 * names a slot, the slot names a chunk and a record index, and the chunk's owners array points
 * back to the slot; these links must change together. Add and SetMatrix go through ChunkFor and
 * Place, while Remove only marks the record through Unplace. Compaction later closes the gaps and
 * rewrites the slots' indices, so a record index must not be held across it.
 */
#include "engine/render/InstancedBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/GL.h"
#include "engine/render/Registry.h"

namespace engine {
namespace {
std::uint8_t Byte(float v) {
    // Rounds to the nearest step instead of truncating: 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}
// Only the upper three rows are kept. The fourth is taken to be 0, 0, 0, 1, which Unpack puts
// back.
void Pack(InstancedBatch::InstanceData& d, const Matrix4& m, Color c) {
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 4; ++col) d.rows[r][col] = m[col][r];
    d.color[0] = Byte(c.r);
    d.color[1] = Byte(c.g);
    d.color[2] = Byte(c.b);
    d.color[3] = Byte(c.a);
}
Matrix4 Unpack(const InstancedBatch::InstanceData& d) {
    Matrix4 m(1);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 4; ++col) m[col][r] = d.rows[r][col];
    return m;
}
} // namespace

// A chunk size that is not above zero becomes 16, because ChunkFor divides by it.
InstancedBatch::InstancedBatch(GameObject& owner, std::shared_ptr<Mesh> mesh,
                               std::shared_ptr<Material> material, float chunkSize)
    : Component(owner), _mesh(std::move(mesh)), _material(std::move(material)),
      _chunkSize(chunkSize > 0 ? chunkSize : 16) {}

InstancedBatch::~InstancedBatch() {
    render::Live().batches.Remove(this);
    for (Chunk& c : _chunks) {
        gl::DeferDeleteBuffer(c.buffer, c.generation);
        gl::DeferDeleteVertexArray(c.vertexArray, c.generation);
        gl::DeferDeleteVertexArray(c.leanVertexArray, c.generation);
    }
}

void InstancedBatch::OnEnable() {
    render::Live().batches.Add(this);
}
void InstancedBatch::OnDisable() {
    render::Live().batches.Remove(this);
}

namespace {
// x takes the upper 32 bits and z the lower. Casting z to unsigned stops a negative value from
// spreading its sign into x: (1, -1) gives 0x00000001FFFFFFFF.
std::int64_t Key(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}
// Division that rounds down, where a plain / would round towards zero and put chunks -3 to 3 in
// one region. With 4 chunks per region, -1 gives -4 / 4 = -1 and -5 gives -8 / 4 = -2.
int RegionOf(int chunk) {
    return chunk >= 0 ? chunk / InstancedBatch::RegionChunks
                      : (chunk - InstancedBatch::RegionChunks + 1) / InstancedBatch::RegionChunks;
}
} // namespace

std::uint32_t InstancedBatch::ChunkFor(const Vector3& p) {
    // floor keeps the cells even across the origin: with a size of 16, x = -0.5 falls in cell -1,
    // where a bare cast would give 0.
    int x = static_cast<int>(std::floor(p.x / _chunkSize));
    int z = static_cast<int>(std::floor(p.z / _chunkSize));
    auto [it, added] = _chunkIndex.try_emplace(Key(x, z), static_cast<std::uint32_t>(_chunks.size()));
    if (added) {
        auto [region, made] = _regionIndex.try_emplace(Key(RegionOf(x), RegionOf(z)),
                                                       static_cast<std::uint32_t>(_regions.size()));
        if (made) _regions.emplace_back();
        Chunk& c = _chunks.emplace_back();
        c.x = x;
        c.z = z;
        c.region = region->second;
        // Every chunk may wait to be packed: removing never allocates.
        _toCompact.reserve(_chunks.capacity());
    }
    return it->second;
}

void InstancedBatch::Grow(Chunk& chunk, const Matrix4& m) {
    // The mesh sphere under the instance matrix, as a box; grown over the lean stand-in, which may
    // reach a little beyond the mesh.
    BoundingSphere s = _mesh ? _mesh->boundingSphere() : BoundingSphere{};
    if (_mesh && _mesh->lean) {
        const BoundingSphere& l = _mesh->lean->boundingSphere();
        s.radius = std::max(s.radius, math::Magnitude(l.position - s.position) + l.radius);
    }
    // The longest matrix column is the largest axis scale, so the scaled radius covers the mesh
    // whichever way it is turned. Scales of 1, 2 and 1 with a radius of 0.5 give a half-size of 1.
    float scale = std::sqrt(std::max({math::SqrMagnitude(Vector3(m[0])), math::SqrMagnitude(Vector3(m[1])),
                                      math::SqrMagnitude(Vector3(m[2]))}));
    Vector3 c = Vector3(m * Vector4(s.position, 1));
    Vector3 r(s.radius * scale);
    // The same box widens both the chunk and its region, so a region's bounds enclose those of its
    // chunks.
    for (auto [bounds, has] :
         {std::pair{&chunk.bounds, &chunk.hasBounds},
          std::pair{&_regions[chunk.region].bounds, &_regions[chunk.region].hasBounds}}) {
        if (!*has) {
            bounds->SetMinMax(c - r, c + r);
            *has = true;
        } else {
            bounds->SetMinMax(glm::min(bounds->min(), c - r), glm::max(bounds->max(), c + r));
        }
    }
}

void InstancedBatch::Place(std::uint32_t slot, std::uint32_t chunkIndex, const Matrix4& m, Color color) {
    Chunk& c = _chunks[chunkIndex];
    // Instances that come and go in a chunk nobody reads (a headless field) keep it under twice its
    // live size.
    if (c.gone > 0 && 2 * c.gone >= c.data.size()) CompactChunk(c);
    Slot& s = _slots[slot];
    s.chunk = chunkIndex;
    // Must be read after the compaction above, which can shorten data, and before the append
    // below.
    s.index = static_cast<std::uint32_t>(c.data.size());
    Pack(c.data.emplace_back(), m, color);
    c.owners.push_back(slot);
    Grow(c, m);
    c.dirty = true;
}

void InstancedBatch::Unplace(std::uint32_t slot) {
    const Slot& s = _slots[slot];
    Chunk& c = _chunks[s.chunk];
    // The record stays where it is, so the indices held by the chunk's other slots remain right
    // until compaction.
    c.owners[s.index] = kGone;
    ++c.gone;
    // A chunk is listed once however many records it loses, which keeps _toCompact within the room
    // ChunkFor reserved.
    if (!c.listed) {
        c.listed = true;
        _toCompact.push_back(s.chunk);
    }
    c.dirty = true;
}

void InstancedBatch::Compact() {
    for (std::uint32_t chunk : _toCompact) {
        Chunk& c = _chunks[chunk];
        c.listed = false;
        // Place may have compacted a listed chunk already, leaving nothing to do here.
        if (c.gone > 0) CompactChunk(c);
    }
    _toCompact.clear();
}

// The live records close up in their order; each moved one's slot learns its new index.
void InstancedBatch::CompactChunk(Chunk& c) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < c.data.size(); ++i) {
        const std::uint32_t owner = c.owners[i];
        if (owner == kGone) continue;
        if (i != n) {
            c.data[n] = c.data[i];
            c.owners[n] = owner;
            _slots[owner].index = static_cast<std::uint32_t>(n);
        }
        ++n;
    }
    c.data.resize(n);
    c.owners.resize(n);
    c.gone = 0;
    // Only an emptied chunk drops its bounds; otherwise they may still cover removed instances,
    // which is loose but never too small.
    if (n == 0) c.hasBounds = false;
    c.dirty = true;
}

InstanceHandle InstancedBatch::Add(const Matrix4& m, Color color) {
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        // Every slot may come back free: keep room for all of them, so removing never allocates.
        if (_freeSlots.capacity() < _slots.capacity()) _freeSlots.reserve(_slots.capacity());
    }
    Place(slot, ChunkFor(Vector3(m[3])), m, color);
    _slots[slot].alive = true;
    ++_count;
    // Slots are numbered from 1 in handles, so a default handle with slot 0 names nothing.
    return {slot + 1, _slots[slot].generation};
}

InstanceHandle InstancedBatch::Add(const Vector3& p, const Quaternion& r, const Vector3& s, Color color) {
    return Add(glm::translate(Matrix4(1), p) * glm::mat4_cast(r) * glm::scale(Matrix4(1), s), color);
}

const InstancedBatch::Slot* InstancedBatch::Live(InstanceHandle h) const {
    if (h.slot == 0 || h.slot > _slots.size()) return nullptr;
    const Slot& s = _slots[h.slot - 1];
    // The generation tells a reused slot from its former holder: once {4, 1} is removed, the
    // slot's next instance gets {4, 2} and the old handle fails here.
    return s.alive && s.generation == h.generation ? &s : nullptr;
}

bool InstancedBatch::Contains(InstanceHandle h) const {
    return Live(h) != nullptr;
}

bool InstancedBatch::Remove(InstanceHandle h) {
    if (!Live(h)) return false;
    std::uint32_t slot = h.slot - 1;
    Unplace(slot);
    Slot& s = _slots[slot];
    s.alive = false;
    ++s.generation;
    _freeSlots.push_back(slot);
    --_count;
    return true;
}

void InstancedBatch::SetColor(InstanceHandle h, Color color) {
    const Slot* s = Live(h);
    if (!s) return;
    Chunk& c = _chunks[s->chunk];
    InstanceData& d = c.data[s->index];
    Pack(d, Unpack(d), color);
    c.dirty = true;
}

void InstancedBatch::SetMatrix(InstanceHandle h, const Matrix4& m) {
    const Slot* s = Live(h);
    if (!s) return;
    std::uint32_t slot = h.slot - 1;
    const InstanceData& d = _chunks[s->chunk].data[s->index];
    // The chunk follows the position alone: one that stays put needs no look-up.
    const bool stays = d.rows[0][3] == m[3][0] && d.rows[2][3] == m[3][2];
    std::uint32_t target = stays ? s->chunk : ChunkFor(Vector3(m[3]));
    // The colour survives the round trip, since Pack rounds k / 255 back to the byte k.
    Color color{d.color[0] / 255.0f, d.color[1] / 255.0f, d.color[2] / 255.0f, d.color[3] / 255.0f};
    if (target == s->chunk) {
        Chunk& c = _chunks[target];
        InstanceData packed;
        Pack(packed, m, color);
        // A pose set again as it was (a crop held bent by a harvester standing still) leaves the
        // chunk as it is, upload and all.
        if (std::memcmp(&packed, &c.data[s->index], sizeof packed) == 0) return;
        c.data[s->index] = packed;
        Grow(c, m);
        c.dirty = true;
        return;
    }
    // The slot and its generation are kept, so the caller's handle stays valid after the move to
    // another chunk.
    Unplace(slot);
    Place(slot, target, m, color);
}

void InstancedBatch::Clear() {
    // Only live slots are freed here, as dead ones are already in _freeSlots and a second entry
    // would hand one slot to two instances.
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].alive) {
            _slots[i].alive = false;
            ++_slots[i].generation;
            _freeSlots.push_back(static_cast<std::uint32_t>(i));
        }
    for (Chunk& c : _chunks) {
        c.data.clear();
        c.owners.clear();
        c.hasBounds = false;
        c.dirty = true;
        c.gone = 0;
        c.listed = false;
    }
    _toCompact.clear();
    for (Region& r : _regions) r.hasBounds = false;
    _count = 0;
}

void InstancedBatch::Reserve(int instances) {
    _slots.reserve(static_cast<std::size_t>(std::max(0, instances)));
}

void InstancedBatch::SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // Gone records must leave first, or the loop below would grow the bounds over removed
    // instances. Grow reads _mesh, so the new mesh is already in place.
    Compact();
    // Bounds depend on the mesh: rebuild them.
    for (Region& r : _regions) r.hasBounds = false;
    for (Chunk& c : _chunks) {
        c.hasBounds = false;
        for (const InstanceData& d : c.data) Grow(c, Unpack(d));
        c.meshBuffer = c.leanMeshBuffer = 0;
    }
}

} // namespace engine
