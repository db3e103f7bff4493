#pragma once
// Building trees from their JSON. Internal to the module.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bt/BehaviourTree.h"
#include "engine/bt/Nodes.h"

namespace engine::bt::detail {

[[noreturn]] void Fail(const std::string& source, std::string_view pointer, std::string_view problem);
std::string Child(std::string_view pointer, std::string_view token);

// What Params needs while one task binds its parameters.
struct BindState {
    const std::string& source;
    const TaskRegistry& registry;
    Blackboard& blackboard;
    std::string_view task;
    std::string pointer;          // of the node's "params"
    const nlohmann::json* params; // null when the node has none
    std::vector<std::string> claimed;
};

struct TreeImpl {
    explicit TreeImpl(const TaskRegistry& registry) : blackboard(&registry) {}
    Blackboard blackboard;
    NodePtr root;
    std::vector<Task*> tasks; // depth first, the order of Setup
};

struct AssetImpl {
    std::string source;
    nlohmann::json document;
    const TaskRegistry* registry = nullptr;

    // Throws LoadError. Without setUp the tasks are bound but not set up: a check of the file.
    std::unique_ptr<TreeImpl> Build(Owner owner, bool setUp) const;
    static Tree Wrap(std::unique_ptr<TreeImpl> impl) { return Tree(std::move(impl)); }
};

} // namespace engine::bt::detail
