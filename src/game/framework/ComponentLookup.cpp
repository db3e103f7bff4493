#include "game/framework/ComponentLookup.h"

namespace game {

// One cache per owner kind and search kind, keyed on instance ids rather than addresses: ids are
// never reused, so an object born at a dead one's address starts with no answers.
struct ComponentLookup::Storage {
    std::unordered_map<std::uint64_t, TypeMap> caches[4][3];
};

ComponentLookup::Storage& ComponentLookup::Caches() {
    static Storage storage;
    return storage;
}

ComponentLookup::TypeMap& ComponentLookup::Types(OwnerKind owner, SearchKind search, std::uint64_t ownerId) {
    return Caches().caches[static_cast<int>(owner)][static_cast<int>(search)][ownerId];
}

void ComponentLookup::ClearBinding(OwnerKind owner, std::uint64_t ownerId) {
    for (auto& cache : Caches().caches[static_cast<int>(owner)]) cache.erase(ownerId);
}

void ComponentLookup::ClearCache() {
    for (auto& kind : Caches().caches)
        for (auto& cache : kind) cache.clear();
}

} // namespace game
