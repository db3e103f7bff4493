#pragma once
// The templates authored data names by text (a plant kind's tile, plants, sheaf and cargo prop; a
// level's world): the content code registers them once at start, and anything can find them by
// name. Templates live until Clear, so pools and Refs keyed on them stay valid for the whole run.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"

namespace game {

class TemplateRegistry {
public:
    // Registers a template under its own name; a second template of the same name replaces the
    // first for later look-ups (the first stays alive, so copies made from it are unaffected).
    static const engine::Prefab& Add(std::string name, engine::Prefab::Builder builder);
    // Null when nothing of that name is registered.
    static const engine::Prefab* Find(std::string_view name);
    static bool Contains(std::string_view name) { return Find(name) != nullptr; }
    static void Clear();
};

} // namespace game
