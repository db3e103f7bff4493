/*
 * Keeps templates in one process-wide store, split into a name index and a list that owns them.
 * Replacing a name changes the index alone, so references from Add last until Clear.
 */
#include "game/field/TemplateRegistry.h"

#include <map>
#include <vector>

namespace game {
namespace {
struct Store {
    // std::less<> lets Find search by string_view without building a string.
    std::map<std::string, const engine::Prefab*, std::less<>> byName;
    std::vector<std::unique_ptr<engine::Prefab>> owned;
};
Store& Templates() {
    static Store store;
    return store;
}
} // namespace

const engine::Prefab& TemplateRegistry::Add(std::string name, engine::Prefab::Builder builder) {
    auto& store = Templates();
    // The name is copied here because it is moved into the index below.
    auto prefab = std::make_unique<engine::Prefab>(name, std::move(builder));
    const engine::Prefab& added = *prefab;
    store.owned.push_back(std::move(prefab));
    store.byName.insert_or_assign(std::move(name), &added);
    return added;
}

const engine::Prefab* TemplateRegistry::Find(std::string_view name) {
    auto& store = Templates();
    auto it = store.byName.find(name);
    return it == store.byName.end() ? nullptr : it->second;
}

void TemplateRegistry::Clear() {
    auto& store = Templates();
    // The index goes first, as it points into the owned list.
    store.byName.clear();
    store.owned.clear();
}

} // namespace game
