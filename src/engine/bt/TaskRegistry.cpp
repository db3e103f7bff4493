/*
 * Maps the names used in tree files to task factories and value types, and registers the built-in
 * types, most with a JSON converter. A converter returns the value or throws through Mismatch,
 * which puts the offending JSON in the message. Lookups are linear and give null for an unknown
 * name or id, leaving the error to the caller.
 */
#include "engine/bt/BehaviourTree.h"

#include <any>
#include <cassert>
#include <limits>

#include <fmt/format.h>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine::bt {
namespace {

using nlohmann::json;

[[noreturn]] void Mismatch(const json& j) {
    std::string shown = j.dump();
    // The text shown stays within 40 bytes: a dump of 41 or more is cut to 37 plus three dots.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw std::invalid_argument(fmt::format("got {} {}", j.type_name(), shown));
}

float Number(const json& j) {
    // Whole numbers pass too, so 3 is read as 3.0.
    if (!j.is_number()) Mismatch(j);
    return j.get<float>();
}

} // namespace

std::string_view ToString(Status status) {
    switch (status) {
    case Status::Success:
        return "Success";
    case Status::Failure:
        return "Failure";
    case Status::Running:
        return "Running";
    }
    return "?";
}

TaskRegistry::TaskRegistry() {
    RegisterType<bool>("bool", [](const json& j) {
        if (!j.is_boolean()) Mismatch(j);
        return j.get<bool>();
    });
    // The JSON library parses non-negative integers as unsigned but also reports them as integers,
    // so the first test has to exclude them. 3000000000 exceeds 2147483647 and ends in Mismatch.
    RegisterType<int>("int", [](const json& j) {
        // Only whole numbers: 1.5 for a count is a mistake in the file, not something to round.
        if (j.is_number_integer() && !j.is_number_unsigned()) {
            const auto v = j.get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        } else if (j.is_number_unsigned() && j.get<std::uint64_t>() <= std::numeric_limits<int>::max()) {
            return static_cast<int>(j.get<std::uint64_t>());
        }
        Mismatch(j);
    });
    RegisterType<float>("float", [](const json& j) { return Number(j); });
    RegisterType<glm::vec3>("vec3", [](const json& j) {
        if (!j.is_array() || j.size() != 3) Mismatch(j);
        // Number checks the elements one by one, so [1, "x", 0] is reported by the element "x" and
        // not the whole array.
        return glm::vec3(Number(j[0]), Number(j[1]), Number(j[2]));
    });
    RegisterType<std::string>("string", [](const json& j) {
        if (!j.is_string()) Mismatch(j);
        return j.get<std::string>();
    });
    // No converter is given for these two, so a parameter of such a type has to name a variable.
    RegisterType<std::any>("any");
    RegisterType<void*>("pointer");
}

TaskRegistry::~TaskRegistry() = default;

void TaskRegistry::Register(std::string name, Factory factory) {
    assert(!HasTask(name) && "TaskRegistry:: a task name is registered twice; give each task its own name");
    _tasks.push_back(Entry{std::move(name), std::move(factory)});
}

bool TaskRegistry::HasTask(std::string_view name) const {
    for (const Entry& e : _tasks)
        if (e.name == name) return true;
    return false;
}

std::unique_ptr<Task> TaskRegistry::Create(std::string_view name) const {
    for (const Entry& e : _tasks)
        if (e.name == name) return e.factory();
    return nullptr;
}

// Name and id must both be new, because the file looks types up by name and parameter binding
// looks them up by id.
void TaskRegistry::AddType(TypeInfo info) {
    assert(!FindType(info.name) && !FindType(info.id) &&
           "TaskRegistry:: a type is registered twice; register each type once, under one name");
    _types.push_back(std::move(info));
}

const TaskRegistry::TypeInfo* TaskRegistry::FindType(std::string_view name) const {
    for (const TypeInfo& t : _types)
        if (t.name == name) return &t;
    return nullptr;
}

const TaskRegistry::TypeInfo* TaskRegistry::FindType(TypeId id) const {
    for (const TypeInfo& t : _types)
        if (t.id == id) return &t;
    return nullptr;
}

} // namespace engine::bt
