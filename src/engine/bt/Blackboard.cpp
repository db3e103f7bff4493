/*
 * Stores a tree's variables by name and hands out their raw storage to callers that name the right
 * type. Lookups go through one linear search, and insertion uses it too, so a name stays unique.
 * Failures come back as null or a logged warning, not as an exception.
 */
#include "engine/bt/BehaviourTree.h"

#include "engine/core/Log.h"

namespace engine::bt {

Blackboard::Blackboard(const TaskRegistry* types) : _types(types) {}
Blackboard::~Blackboard() = default;
Blackboard::Blackboard(Blackboard&&) noexcept = default;
Blackboard& Blackboard::operator=(Blackboard&&) noexcept = default;

detail::VariableBase* Blackboard::FindVariable(std::string_view name) const {
    for (const auto& v : _variables)
        if (v->name == name) return v.get();
    return nullptr;
}

void* Blackboard::FindData(std::string_view name, TypeId type) const {
    detail::VariableBase* v = FindVariable(name);
    // The match is exact, with no conversion: asking for an int where a float is stored gives
    // null, the same as an unknown name.
    return v && v->type == type ? v->Data() : nullptr;
}

detail::VariableBase* Blackboard::Insert(std::unique_ptr<detail::VariableBase> variable) {
    if (FindVariable(variable->name)) {
        Log::Warningf("Blackboard:: a variable \"{}\" exists already; keeping it", variable->name);
        // The rejected variable is destroyed along with the parameter; the first one keeps its
        // value.
        return nullptr;
    }
    _variables.push_back(std::move(variable));
    return _variables.back().get();
}

std::string Blackboard::TypeName(TypeId type) const {
    if (_types)
        if (const auto* info = _types->FindType(type)) return info->name;
    return "an unregistered type";
}

void Blackboard::WarnCannotSet(std::string_view name, TypeId type) const {
    if (const detail::VariableBase* v = FindVariable(name))
        Log::Warningf("Blackboard:: \"{}\" holds {}, not {}; left unchanged", name, TypeName(v->type),
                      TypeName(type));
    else
        Log::Warningf("Blackboard:: no variable \"{}\"; declare it in the tree file", name);
}

} // namespace engine::bt
