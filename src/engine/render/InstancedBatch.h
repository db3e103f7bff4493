#pragma once
// Many copies of one mesh with one material, drawn instanced (vegetation, rocks, fence posts).
//
// Instances live in the batch object's local space and are grouped into square chunks of the XZ
// plane; each frame only the chunks inside the camera's frustum are drawn, one draw call each, so
// the cost of a frame follows what the camera sees, not how many instances exist. Removing an
// instance (an object picked up) takes it out of its chunk at once: it is not drawn from the next
// frame on. Its record is only marked gone, and the chunk closes up when next read (or once half
// of it is gone), so a field gathered fast costs a mark per instance, not a move. Editing touches
// only that chunk's upload. Chunks are grouped in square regions, so a frame skips the chunks of a
// region out of view at once, whatever the size of the field. A chunk far from the camera draws
// the mesh's lean stand-in (Mesh::lean) in its one draw call, so detail levels cost no draw
// calls.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Names one instance; stays invalid (Contains is false) once that instance is removed, even when
// its storage is reused.
struct InstanceHandle {
    std::uint32_t slot = 0; // 1-based; 0 is no instance
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const InstanceHandle&) const = default;
};

class InstancedBatch : public Component {
public:
    InstancedBatch(GameObject& owner, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                   float chunkSize = 16);
    ~InstancedBatch() override;

    InstanceHandle Add(const Matrix4& localMatrix, Color color = {});
    InstanceHandle Add(const Vector3& position, const Quaternion& rotation = math::Identity,
                       const Vector3& scale = Vector3(1), Color color = {});
    // False when the handle names no live instance (removed twice, or never added).
    bool Remove(InstanceHandle h);
    bool Contains(InstanceHandle h) const;
    void SetColor(InstanceHandle h, Color color);
    void SetMatrix(InstanceHandle h, const Matrix4& localMatrix);
    // Hints for a caller about to remove or edit many instances at once: the first starts fetching
    // the handle's slot; the second, once the slots have had time to arrive, its record in its
    // chunk. Neither changes anything.
    void PrefetchSlot(InstanceHandle h) const {
        if (h.slot != 0 && h.slot <= _slots.size()) __builtin_prefetch(&_slots[h.slot - 1]);
    }
    void PrefetchRecord(InstanceHandle h) const {
        if (const Slot* s = Live(h)) __builtin_prefetch(&_chunks[s->chunk].owners[s->index]);
    }
    void Clear();
    void Reserve(int instances);

    int count() const { return _count; }
    int chunkCount() const { return static_cast<int>(_chunks.size()); }
    float chunkSize() const { return _chunkSize; }

    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Material>& material() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    bool castShadows = true;

    void OnEnable() override;
    void OnDisable() override;
    int registrySlot = -1; // internal

    // Internal: the device's view of the chunks.
    struct InstanceData {
        float rows[3][4];
        std::uint8_t color[4];
    };
    struct Chunk {
        int x = 0, z = 0;
        std::vector<InstanceData> data;
        std::vector<std::uint32_t> owners; // slot of each instance
        Bounds bounds;                     // local; grows on add, kept on remove (conservative)
        bool hasBounds = false;
        unsigned buffer = 0, vertexArray = 0, meshBuffer = 0;
        unsigned leanVertexArray = 0, leanMeshBuffer = 0; // the same instances over the lean mesh
        std::uint32_t generation = 0;
        std::size_t capacity = 0;
        bool dirty = true;
        std::uint32_t region = 0;
        std::uint32_t gone = 0; // records of removed instances still in data (owner kGone)
        bool listed = false;    // in the batch's list of chunks to compact
    };
    // Compacted first: every record is a live instance's.
    std::vector<Chunk>& chunks() {
        if (!_toCompact.empty()) Compact();
        return _chunks;
    }
    // RegionChunks x RegionChunks chunks, with the box of all their chunks ever held (conservative).
    static constexpr int RegionChunks = 4;
    struct Region {
        Bounds bounds;
        bool hasBounds = false;
    };
    const std::vector<Region>& regions() const { return _regions; }

private:
    struct Slot {
        std::uint32_t chunk = 0;
        std::uint32_t index = 0;
        std::uint32_t generation = 1;
        bool alive = false;
    };
    std::uint32_t ChunkFor(const Vector3& position);
    void Place(std::uint32_t slot, std::uint32_t chunk, const Matrix4& m, Color c);
    // Marks the slot's record gone; the chunk is compacted later.
    void Unplace(std::uint32_t slot);
    void Compact();
    void CompactChunk(Chunk& c);
    static constexpr std::uint32_t kGone = 0xFFFFFFFFu;
    void Grow(Chunk& chunk, const Matrix4& m);
    const Slot* Live(InstanceHandle h) const;

    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    float _chunkSize;
    int _count = 0;
    std::vector<Chunk> _chunks;
    std::unordered_map<std::int64_t, std::uint32_t> _chunkIndex;
    std::vector<Region> _regions;
    std::unordered_map<std::int64_t, std::uint32_t> _regionIndex;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::uint32_t> _toCompact; // chunks with gone records, to compact
};

} // namespace engine
