#include "engine/core/ShaderProperty.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace engine {
namespace {
struct Table {
    // A deque keeps the strings in place, so the map's views and NameOf's results stay valid.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, int> ids;
};
Table& Interned() {
    static Table t;
    return t;
}
} // namespace

int ShaderProperty::PropertyToID(std::string_view name) {
    Table& t = Interned();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const std::string& stored = t.names.emplace_back(name);
    int id = static_cast<int>(t.names.size());
    t.ids.emplace(stored, id);
    return id;
}

std::string_view ShaderProperty::NameOf(int id) {
    const Table& t = Interned();
    if (id < 1 || static_cast<std::size_t>(id) > t.names.size()) return {};
    return t.names[static_cast<std::size_t>(id) - 1];
}

} // namespace engine
