#pragma once
// Readable type names for log prefixes: demangled, without namespaces ("VisibilitySystem",
// "Singleton<GameManager>"). Each name is worked out once and kept for the process.
#include <string>
#include <typeinfo>

namespace game {

const std::string& TypeName(const std::type_info& type);

template <class T> const std::string& TypeName() {
    static const std::string& name = TypeName(typeid(T));
    return name;
}

} // namespace game
