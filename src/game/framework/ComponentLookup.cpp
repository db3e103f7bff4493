#include "game/framework/ComponentLookup.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

// Slot owners: 0 is a never-used slot, 1 one whose answer was cleared. Real owners pack the
// instance id with the cache (owner kind and search kind) in the low four bits, so they are >= 16.
constexpr std::uint64_t kEmpty = 0;
constexpr std::uint64_t kCleared = 1;
constexpr std::size_t kMinSlots = 1024;

std::uint64_t Pack(ComponentLookup::OwnerKind owner, ComponentLookup::SearchKind search, std::uint64_t id) {
    return id << 4 | static_cast<std::uint64_t>(owner) << 2 | static_cast<std::uint64_t>(search);
}

std::size_t Hash(std::uint64_t owner, const void* type) {
    std::uint64_t h = owner ^ (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

} // namespace

// One open-addressing table for all twelve caches, keyed on instance ids rather than addresses:
// ids are never reused, so an object born at a dead one's address starts with no answers.
struct ComponentLookup::Storage {
    struct Slot {
        std::uint64_t owner = kEmpty;
        const void* type = nullptr;
        Entry entry;
    };
    std::vector<Slot> slots;
    std::size_t live = 0, used = 0; // used counts cleared slots too: they still lengthen probes
    std::vector<const void*> types; // every type ever asked for, to clear an owner's answers

    // The slot holding (owner, type), or the free slot where it would go.
    Slot& Probe(std::uint64_t owner, const void* type) {
        const std::size_t mask = slots.size() - 1;
        Slot* firstCleared = nullptr;
        for (std::size_t i = Hash(owner, type) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.owner == owner && slot.type == type) return slot;
            if (slot.owner == kCleared && !firstCleared) firstCleared = &slot;
            if (slot.owner == kEmpty) return firstCleared ? *firstCleared : slot;
        }
    }

    void Grow(std::size_t wanted) {
        std::size_t size = kMinSlots;
        while (size * 7 < wanted * 10) size *= 2;
        if (size <= slots.size() && used * 10 < slots.size() * 7) return;
        size = std::max(size, slots.size());
        std::vector<Slot> old(size);
        old.swap(slots);
        live = used = 0;
        for (Slot& slot : old)
            if (slot.owner > kCleared) {
                Probe(slot.owner, slot.type) = std::move(slot);
                ++live;
                ++used;
            }
    }
};

ComponentLookup::Storage& ComponentLookup::Caches() {
    static Storage storage;
    return storage;
}

const ComponentLookup::Entry* ComponentLookup::Find(OwnerKind owner, SearchKind search, std::uint64_t ownerId,
                                                    const void* type) {
    Storage& s = Caches();
    if (s.slots.empty()) return nullptr;
    const std::uint64_t key = Pack(owner, search, ownerId);
    Storage::Slot& slot = s.Probe(key, type);
    return slot.owner == key ? &slot.entry : nullptr;
}

void ComponentLookup::Remember(OwnerKind owner, SearchKind search, std::uint64_t ownerId, const void* type,
                               Entry entry) {
    Storage& s = Caches();
    if ((s.used + 1) * 10 >= s.slots.size() * 7) s.Grow(2 * (s.live + 1));
    if (std::find(s.types.begin(), s.types.end(), type) == s.types.end()) s.types.push_back(type);
    const std::uint64_t key = Pack(owner, search, ownerId);
    Storage::Slot& slot = s.Probe(key, type);
    if (slot.owner != key) {
        if (slot.owner == kEmpty) ++s.used;
        ++s.live;
        slot.owner = key;
        slot.type = type;
    }
    slot.entry = std::move(entry);
}

void ComponentLookup::ClearBinding(OwnerKind owner, std::uint64_t ownerId) {
    Storage& s = Caches();
    if (s.slots.empty()) return;
    for (int search = 0; search < 3; ++search) {
        const std::uint64_t key = Pack(owner, static_cast<SearchKind>(search), ownerId);
        for (const void* type : s.types) {
            Storage::Slot& slot = s.Probe(key, type);
            if (slot.owner != key) continue;
            slot.owner = kCleared;
            slot.entry = {};
            --s.live;
        }
    }
}

void ComponentLookup::ClearCache() {
    if (++s_epoch == 0) s_epoch = 1;
    Storage& s = Caches();
    for (Storage::Slot& slot : s.slots) slot = {};
    s.live = s.used = 0;
}

void ComponentLookup::Reserve(std::size_t answers) {
    Storage& s = Caches();
    s.Grow(s.live + answers);
}

} // namespace game
