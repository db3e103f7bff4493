#pragma once
// Shader property names interned to small stable ids, so per-draw code passes ints, not strings.
#include <string_view>

namespace engine {

class ShaderProperty {
public:
    // The same name gives the same id for the life of the process; ids start at 1, so 0 reads as "unset".
    static int PropertyToID(std::string_view name);
    // The name an id was made from, or "" for an id PropertyToID never returned.
    static std::string_view NameOf(int id);
};

} // namespace engine
