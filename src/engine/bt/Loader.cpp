/*
 * Turns a parsed JSON document into a live tree and reports a bad one as a LoadError carrying the
 * source, a JSON pointer and the problem. Build declares the variables, then walks the nodes
 * recursively from the root, creating a task at each leaf and letting it bind its parameters
 * through Params. Binding writes literals into task fields or hands out pointers to blackboard
 * storage, and records the keys asked for so that leftovers can be rejected. Setup runs last.
 */
#include "engine/bt/Loader.h"

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>

#include "engine/core/BoundedJson.h"

namespace engine::bt::detail {
namespace {

using nlohmann::json;

std::string Quoted(std::string_view s) {
    return fmt::format("\"{}\"", s);
}

std::string TypeNameOf(const TaskRegistry& registry, TypeId type) {
    const auto* info = registry.FindType(type);
    return info ? info->name : "an unregistered type";
}

// A string naming a variable: "$Name". "$$..." is an escaped literal.
bool IsVariableRef(const json& value) {
    if (!value.is_string()) return false;
    const auto& s = value.get_ref<const std::string&>();
    // The size test makes a lone "$" a plain literal. "$Speed" is a reference; "$$5" is not, and
    // Unescaped later turns it into "$5".
    return s.size() > 1 && s[0] == '$' && s[1] != '$';
}

json Unescaped(const json& value) {
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        if (s.starts_with("$$")) return json(s.substr(1));
    }
    return value;
}

// out must point to an object of the type that the TypeInfo describes, because the converter
// writes through an untyped pointer. A type without a converter is refused here.
void ConvertLiteral(const std::string& source, const std::string& pointer, std::string_view what,
                    const TaskRegistry::TypeInfo& type, const json& value, void* out) {
    if (!type.fromJson)
        Fail(source, pointer,
             fmt::format("{} is {}, which has no literal form; name a variable "
                         "with \"$Name\"",
                         what, type.name));
    // Converters signal a bad value by throwing and know nothing of the file; the catch adds the
    // source, the pointer and the expected type.
    try {
        type.fromJson(Unescaped(value), out);
    } catch (const std::exception& e) {
        Fail(source, pointer, fmt::format("{} expects {}: {}", what, type.name, e.what()));
    }
}

// Holds the state of one build. Call Variables before Node: tasks look up their "$Name" parameters
// while the nodes are being built, and an undeclared name is an error.
class Builder {
public:
    Builder(const AssetImpl& asset, TreeImpl& tree) : _asset(asset), _tree(tree) {}

    void Variables(const json& doc) {
        const auto it = doc.find("variables");
        if (it == doc.end()) return;
        if (!it->is_object())
            Fail(_asset.source, "/variables", "\"variables\" must be an object of name: type");
        if (it->size() > TreeAsset::MaxVariables)
            Fail(_asset.source, "/variables",
                 fmt::format("{} variables, at most {}", it->size(), TreeAsset::MaxVariables));
        for (const auto& [name, decl] : it->items()) {
            const std::string pointer = Child("/variables", name);
            // A reference to a variable called "$x" would be written "$$x", which reads as an
            // escaped literal, so the name could not be reached. An empty name has the same
            // problem: "$" alone is no reference.
            if (name.empty() || name[0] == '$')
                Fail(_asset.source, pointer, "a variable name must not be empty nor start with '$'");
            // Two forms are accepted: "speed": "float" leaves typeName on the declaration itself
            // and value null, while {"type": "float", "value": 2.5} points both at the members.
            const json* typeName = &decl;
            const json* value = nullptr;
            if (decl.is_object()) {
                Keys(decl, pointer, {"type", "value", "comment"});
                const auto t = decl.find("type");
                if (t == decl.end()) Fail(_asset.source, pointer, "a variable needs a \"type\"");
                typeName = &*t;
                if (const auto v = decl.find("value"); v != decl.end()) value = &*v;
            }
            if (!typeName->is_string())
                Fail(_asset.source, pointer,
                     "a variable is a type name or {\"type\": name, \"value\": literal}");
            const auto* type = _asset.registry->FindType(typeName->get_ref<const std::string&>());
            if (!type) Fail(_asset.source, pointer, fmt::format("unknown type {}", typeName->dump()));
            // The literal is converted into the variable's own storage before it enters the
            // blackboard, so a bad one throws while the unique_ptr still owns it. Without a value,
            // the variable keeps what make gave it.
            auto variable = type->make(name);
            if (value)
                ConvertLiteral(_asset.source, Child(pointer, "value"), "the value", *type, *value,
                               variable->Data());
            _tree.blackboard.Insert(std::move(variable));
        }
    }

    // depth is 1 for the root; the builder recurses once per level, so the depth is bounded first.
    NodePtr Node(const json& node, const std::string& pointer, int depth = 1) {
        if (depth > TreeAsset::MaxDepth)
            Fail(_asset.source, pointer,
                 fmt::format("nodes nested deeper than {} levels", TreeAsset::MaxDepth));
        // The counter belongs to the builder, so it covers the whole tree and not one branch. It
        // rises before the node is examined, so the first node past the limit stops the build.
        if (++_nodes > TreeAsset::MaxNodes)
            Fail(_asset.source, pointer, fmt::format("more than {} nodes in the tree", TreeAsset::MaxNodes));
        if (!node.is_object()) Fail(_asset.source, pointer, "a node must be an object");
        const auto task = node.find("task");
        const auto type = node.find("type");
        if (task != node.end() && type != node.end())
            Fail(_asset.source, pointer, "a node has either a \"type\" or a \"task\", not both");
        if (task != node.end()) return Leaf(node, *task, pointer);
        if (type == node.end()) Fail(_asset.source, pointer, "a node needs a \"type\" or a \"task\"");
        if (!type->is_string()) Fail(_asset.source, Child(pointer, "type"), "\"type\" must be a string");

        const auto& name = type->get_ref<const std::string&>();
        if (name == "Sequence") {
            Keys(node, pointer, {"type", "children", "comment"});
            return std::make_unique<Sequence>(Children(node, pointer, depth));
        }
        if (name == "Selector" || name == "PrioritySelector") {
            Keys(node, pointer, {"type", "children", "order", "comment"});
            bool byPriority = false;
            // A number or null equals neither word and ends in the error. With no "order" the
            // children keep their authored order.
            if (const auto order = node.find("order"); order != node.end()) {
                if (*order == "priority")
                    byPriority = true;
                else if (*order != "authored")
                    Fail(_asset.source, Child(pointer, "order"), "\"order\" is \"authored\" or \"priority\"");
            }
            // Both names build the same class; PrioritySelector sets the reevaluate flag, which
            // makes a running selector start again from the front of its order each tick. "order"
            // is independent of that flag.
            return std::make_unique<Selector>(Children(node, pointer, depth), name == "PrioritySelector",
                                              byPriority);
        }
        if (name == "Inverter" || name == "AlwaysSucceed") {
            Keys(node, pointer, {"type", "child", "comment"});
            const auto child = node.find("child");
            if (child == node.end()) Fail(_asset.source, pointer, Quoted(name) + " needs a \"child\"");
            // A decorator uses up a level like a composite: an Inverter at depth 3 builds its
            // child at depth 4.
            NodePtr built = Node(*child, Child(pointer, "child"), depth + 1);
            if (name == "Inverter") return std::make_unique<Inverter>(std::move(built));
            return std::make_unique<AlwaysSucceed>(std::move(built));
        }
        Fail(_asset.source, pointer,
             fmt::format("unknown node type {}; known: Sequence, Selector, PrioritySelector, Inverter, "
                         "AlwaysSucceed",
                         Quoted(name)));
    }

private:
    // Makes a misspelt key an error instead of a silent default: "chlid" fails with a pointer to
    // that key.
    void Keys(const json& object, const std::string& pointer,
              std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : object.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                Fail(_asset.source, Child(pointer, key), fmt::format("unknown key {}", Quoted(key)));
    }

    std::vector<NodePtr> Children(const json& node, const std::string& pointer, int depth) {
        const auto children = node.find("children");
        // An empty array is refused because Sequence::Priority reads the first child and
        // Composite::OnAbort indexes the current one, both without a check.
        if (children == node.end() || !children->is_array() || children->empty())
            Fail(_asset.source, pointer, "a composite needs a non-empty \"children\" array");
        if (children->size() > TreeAsset::MaxChildren)
            Fail(_asset.source, Child(pointer, "children"),
                 fmt::format("{} children, at most {}", children->size(), TreeAsset::MaxChildren));
        std::vector<NodePtr> built;
        built.reserve(children->size());
        for (std::size_t i = 0; i < children->size(); ++i)
            built.push_back(
                Node((*children)[i], Child(Child(pointer, "children"), std::to_string(i)), depth + 1));
        return built;
    }

    // Creates the task, binds its parameters, then wraps it in the node for its kind. A unique_ptr
    // holds the task until the wrap, so a Fail on the way frees it.
    NodePtr Leaf(const json& node, const json& taskName, const std::string& pointer) {
        Keys(node, pointer, {"task", "params", "invert", "comment"});
        if (!taskName.is_string()) Fail(_asset.source, Child(pointer, "task"), "\"task\" must be a string");
        const auto& name = taskName.get_ref<const std::string&>();
        std::unique_ptr<Task> task = _asset.registry->Create(name);
        if (!task) Fail(_asset.source, pointer, fmt::format("unknown task {}", Quoted(name)));

        const auto params = node.find("params");
        if (params != node.end() && !params->is_object())
            Fail(_asset.source, Child(pointer, "params"), "\"params\" must be an object");
        // This state refers to the source, registry, blackboard and document, so it must not
        // outlive the call. With no "params" its pointer is null and the binding functions leave
        // the task's fields as they are.
        BindState state{_asset.source,
                        *_asset.registry,
                        _tree.blackboard,
                        name,
                        Child(pointer, "params"),
                        params != node.end() ? &*params : nullptr,
                        {}};
        Params binder(state);
        task->BindParams(binder);
        // This must follow BindParams, which fills claimed. A task that asks for "speed" but is
        // given {"sped": 3} would otherwise run with its default and no message.
        if (state.params)
            for (const auto& [key, value] : state.params->items())
                if (std::find(state.claimed.begin(), state.claimed.end(), key) == state.claimed.end())
                    Fail(_asset.source, Child(state.pointer, key),
                         fmt::format("task {} has no parameter {}", Quoted(name), Quoted(key)));

        bool invert = false;
        if (const auto it = node.find("invert"); it != node.end()) {
            if (!it->is_boolean())
                Fail(_asset.source, Child(pointer, "invert"), "\"invert\" must be true or false");
            invert = it->get<bool>();
        }

        // The casts come before release, so a task of neither kind is still owned when Fail
        // throws. After release, the pointer goes at once into a new unique_ptr.
        Task* raw = task.get();
        NodePtr built;
        if (auto* condition = dynamic_cast<Condition*>(raw)) {
            task.release();
            built = std::make_unique<ConditionNode>(std::unique_ptr<Condition>(condition), invert);
        } else if (auto* action = dynamic_cast<Action*>(raw)) {
            if (invert)
                Fail(_asset.source, Child(pointer, "invert"), "\"invert\" applies to conditions only");
            task.release();
            built = std::make_unique<ActionNode>(std::unique_ptr<Action>(action));
        } else {
            Fail(_asset.source, pointer,
                 fmt::format("task {} is registered as neither an Action nor a Condition", Quoted(name)));
        }
        // The node owns the task; this list holds a bare pointer for Setup, appended in the order
        // the leaves are built.
        _tree.tasks.push_back(raw);
        return built;
    }

    const AssetImpl& _asset;
    TreeImpl& _tree;
    std::size_t _nodes = 0;
};

} // namespace

void Fail(const std::string& source, std::string_view pointer, std::string_view problem) {
    // Keys and values come from the file: one line, and no longer than a message can carry.
    throw LoadError(fmt::format("{}: {}: {}", BoundedJson::Excerpt(source),
                                BoundedJson::Excerpt(pointer.empty() ? "(document)" : pointer),
                                BoundedJson::Excerpt(problem, 400)));
}

// An empty pointer is the document root: Child("", "root") gives "/root", and Child("/variables",
// "a/b") gives "/variables/a~1b".
std::string Child(std::string_view pointer, std::string_view token) {
    // The library escapes "~" and "/" in the token.
    return (nlohmann::json::json_pointer(std::string(pointer)) / std::string(token)).to_string();
}

std::unique_ptr<TreeImpl> AssetImpl::Build(Owner owner, bool setUp) const {
    if (!document.is_object()) Fail(source, "", "a tree file is an object with \"variables\" and \"root\"");
    for (const auto& [key, value] : document.items())
        if (key != "variables" && key != "root" && key != "comment")
            Fail(source, Child("", key), fmt::format("unknown key {}", Quoted(key)));
    const auto root = document.find("root");
    if (root == document.end()) Fail(source, "", "a tree file needs a \"root\" node");

    auto tree = std::make_unique<TreeImpl>(*registry);
    Builder builder(*this, *tree);
    builder.Variables(document);
    tree->root = builder.Node(*root, "/root");
    // Setup waits until all tasks are bound, so it sees the complete set of variables. The context
    // refers to the blackboard inside the heap-allocated TreeImpl, whose address stays the same
    // when the unique_ptr is moved.
    if (setUp) {
        const TaskContext context{owner, tree->blackboard};
        for (Task* task : tree->tasks) task->Setup(context);
    }
    return tree;
}

} // namespace engine::bt::detail

namespace engine::bt {

// True means the parameter is tied to a variable: bound and variable are filled and local is not
// touched. False means local holds the value, either a converted literal or, if the key is absent,
// what it already had.
bool Params::BindShared(std::string_view name, TypeId type, void* local, void** bound,
                        std::string_view* variable) {
    detail::BindState& s = *_state;
    if (!s.params) return false;
    const auto it = s.params->find(name);
    if (it == s.params->end()) return false;
    s.claimed.emplace_back(name);
    const std::string pointer = detail::Child(s.pointer, name);
    const std::string what = fmt::format("parameter \"{}\"", name);

    if (detail::IsVariableRef(*it)) {
        const std::string_view ref = std::string_view(it->get_ref<const std::string&>()).substr(1);
        detail::VariableBase* v = s.blackboard.FindVariable(ref);
        if (!v) detail::Fail(s.source, pointer, fmt::format("{} names unknown variable \"${}\"", what, ref));
        // The type ids must be equal, since the storage is handed over as a bare void*; an int
        // variable given for a float parameter fails the load.
        if (v->type != type)
            detail::Fail(s.source, pointer,
                         fmt::format("{} is {} but variable \"${}\" is {}", what,
                                     detail::TypeNameOf(s.registry, type), ref,
                                     detail::TypeNameOf(s.registry, v->type)));
        *bound = v->Data();
        *variable = v->name;
        return true;
    }
    const auto* info = s.registry.FindType(type);
    if (!info)
        detail::Fail(s.source, pointer,
                     fmt::format("{} is of a type the registry does not know; register it", what));
    detail::ConvertLiteral(s.source, pointer, what, *info, *it, local);
    return false;
}

// For fields that cannot follow a variable: "$Name" is an error here, while "$$Name" reaches a
// string field as the text "$Name". An absent key leaves the field unchanged.
void Params::BindLiteral(std::string_view name, TypeId type, void* field) {
    detail::BindState& s = *_state;
    if (!s.params) return;
    const auto it = s.params->find(name);
    if (it == s.params->end()) return;
    s.claimed.emplace_back(name);
    const std::string pointer = detail::Child(s.pointer, name);
    const std::string what = fmt::format("parameter \"{}\"", name);
    if (detail::IsVariableRef(*it))
        detail::Fail(s.source, pointer, fmt::format("{} takes a literal value, not a variable", what));
    const auto* info = s.registry.FindType(type);
    if (!info)
        detail::Fail(s.source, pointer,
                     fmt::format("{} is of a type the registry does not know; register it", what));
    detail::ConvertLiteral(s.source, pointer, what, *info, *it, field);
}

} // namespace engine::bt
