#pragma once
// Behaviour trees: authored AI made of game tasks, ticked on demand.
//
// Index
//   [SECTION] Status, errors, owner
//   [SECTION] Blackboard
//   [SECTION] Shared variables and task parameters
//   [SECTION] Tasks
//   [SECTION] Registry
//   [SECTION] Trees
//
// Use
//   class Chase : public engine::bt::Action {
//       void BindParams(engine::bt::Params& p) override {
//           p.Bind("radius", _radius);
//           p.Bind("target", _target);
//       }
//       engine::bt::Status Update() override;
//       engine::bt::Shared<float> _radius = 12.0f; // the default until a file says otherwise
//       engine::bt::Shared<glm::vec3> _target;
//   };
//   registry.Register<Chase>("Chase");
//   registry.RegisterType<Mode>("Mode", [](const nlohmann::json& j) { return ModeFromName(j); });
//   const auto asset = engine::bt::TreeAsset::Load(path, registry); // at start-up; throws LoadError
//   engine::bt::Tree tree = asset.Instantiate(&agent);              // one per agent, sets its tasks up
//   tree.Tick();                                                     // whenever the game's ticker says
//
// Tree files
//   {
//     "variables": {                             the blackboard; every tree made from the file gets its own
//       "Target": "vec3",                        a type name alone: the type's default value
//       "Speed": {"type": "float", "value": 4},  or a type and a starting value
//       "Data": "ScanData"                       any type the game registered
//     },
//     "root": NODE
//   }
//   NODE is one of
//     {"type": "Sequence", "children": [NODE, ...]}
//     {"type": "Selector" | "PrioritySelector", "children": [NODE, ...], "order": "authored" | "priority"}
//     {"type": "Inverter" | "AlwaysSucceed", "child": NODE}
//     {"task": "Chase", "params": {"radius": 12, "target": "$Target"}, "invert": false}
//   A parameter string starting with '$' names a variable ("$$x" is the literal string "$x"); any other
//   value is a literal of the parameter's type. "invert" is for conditions only. Any node may carry a
//   "comment"; every other unknown key is an error. Built-in types: bool, int, float, vec3 ([x, y, z]),
//   string, any (std::any) and pointer (void*); the last two have no literal form. vec3 is glm::vec3.
//   A bad file throws LoadError: "<file>: <JSON pointer>: <problem>", e.g.
//   "ai/bot.json: /root/children/2: unknown task \"Chase\"".
//
// Running
//   - Tick() runs one pass from the root. A root that has finished starts afresh on the next Tick, so a
//     tree repeats for ever.
//   - A task is activated when it is ticked while not running: Start(), then Update(). While Update()
//     returns Running, later ticks call Update() alone. A condition never runs on, so each evaluation is
//     an activation.
//   - Sequence: children in order until one fails. While a later child runs, the conditions before it
//     are checked again every tick; one failing stops the running child and fails the sequence.
//   - Selector: children in order until one does not fail; a running child is resumed.
//   - PrioritySelector: every tick the children before the running one are tried again; the first that
//     does not fail takes over and the running one is stopped, just before the winner starts its first
//     action (so the two never overlap), or after the winner when it holds only conditions.
//   - "order": "priority" tries children by Priority(), highest first (ties keep authored order): a
//     task's own, a sequence's or decorator's first child's, a selector's highest child's.
//   - Action::Stop() runs only when a running action is interrupted (a priority selector, a failing
//     guard, Tree::Abort()), never when it finishes by itself nor when its tree is destroyed.
//   - Ticking allocates nothing once a tree is built.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::bt {

// [SECTION] Status, errors, owner

enum class Status : std::uint8_t { Success, Failure, Running };
std::string_view ToString(Status status);

// A tree file that cannot be used. Thrown at load time only; the game lets it stop start-up.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TypeId = const void*;
namespace detail {
template <class T> inline constexpr char kTypeTag = 0;
} // namespace detail
template <class T> TypeId TypeIdOf() {
    return &detail::kTypeTag<std::remove_cvref_t<T>>;
}

// The object a tree drives, remembered with its type so a task cannot read it as something else.
class Owner {
public:
    Owner() = default;
    template <class T> static Owner Of(T* object) {
        Owner o;
        o._object = object;
        o._type = TypeIdOf<T>();
        return o;
    }
    // Null unless T is exactly the type the tree was made with.
    template <class T> T* As() const { return _type == TypeIdOf<T>() ? static_cast<T*>(_object) : nullptr; }
    void* Raw() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }

private:
    void* _object = nullptr;
    TypeId _type = nullptr;
};

class TaskRegistry;

// [SECTION] Blackboard

namespace detail {
struct VariableBase {
    VariableBase(std::string n, TypeId t) : name(std::move(n)), type(t) {}
    virtual ~VariableBase() = default;
    virtual void* Data() = 0;
    std::string name;
    TypeId type;
};
template <class T> struct Variable final : VariableBase {
    explicit Variable(std::string n, T initial = T{})
        : VariableBase(std::move(n), TypeIdOf<T>()), value(std::move(initial)) {}
    void* Data() override { return &value; }
    T value;
};
} // namespace detail

// Named variables shared by the tasks of one tree. Each variable lives at a fixed address for the life of
// the blackboard, so bound tasks read it without a lookup.
class Blackboard {
public:
    // The registry only names types in messages; it may be null.
    explicit Blackboard(const TaskRegistry* types = nullptr);
    ~Blackboard();
    Blackboard(Blackboard&&) noexcept;
    Blackboard& operator=(Blackboard&&) noexcept;
    Blackboard(const Blackboard&) = delete;
    Blackboard& operator=(const Blackboard&) = delete;

    // Null when there is no such variable or it holds another type. Keep the pointer rather than look
    // the name up every frame.
    template <class T> T* Find(std::string_view name) {
        return static_cast<T*>(FindData(name, TypeIdOf<T>()));
    }
    template <class T> const T* Find(std::string_view name) const {
        return static_cast<const T*>(FindData(name, TypeIdOf<T>()));
    }
    // False, with a warning, when there is no such variable or it holds another type.
    template <class T> bool Set(std::string_view name, T value) {
        if (T* slot = Find<T>(name)) {
            *slot = std::move(value);
            return true;
        }
        WarnCannotSet(name, TypeIdOf<T>());
        return false;
    }
    bool Set(std::string_view name, const char* value) { return Set<std::string>(name, value); }
    // Null, with a warning, when the name is taken.
    template <class T> T* Add(std::string name, T initial = T{}) {
        auto* v = Insert(std::make_unique<detail::Variable<T>>(std::move(name), std::move(initial)));
        return v ? static_cast<T*>(v->Data()) : nullptr;
    }

    bool Has(std::string_view name) const { return FindVariable(name) != nullptr; }
    std::size_t Size() const { return _variables.size(); }

    detail::VariableBase* FindVariable(std::string_view name) const;
    detail::VariableBase* Insert(std::unique_ptr<detail::VariableBase> variable);
    std::string TypeName(TypeId type) const;

private:
    void* FindData(std::string_view name, TypeId type) const;
    void WarnCannotSet(std::string_view name, TypeId type) const;

    std::vector<std::unique_ptr<detail::VariableBase>> _variables;
    const TaskRegistry* _types;
};

// [SECTION] Shared variables and task parameters

// A task field that a tree sets either to a literal of its own or to a blackboard variable shared with
// other tasks. Made straight from a plain value, which stays its value until a tree binds it.
template <class T> class Shared {
public:
    Shared() = default;
    Shared(T value) : _local(std::move(value)) {}
    Shared& operator=(T value) {
        Value() = std::move(value);
        return *this;
    }

    const T& Get() const { return _bound ? *_bound : _local; }
    T& Value() { return _bound ? *_bound : _local; }
    void Set(T value) { Value() = std::move(value); }
    const T* operator->() const { return &Get(); }
    T* operator->() { return &Value(); }

    bool IsBound() const { return _bound != nullptr; }
    // The variable's name, empty while unbound.
    std::string_view VariableName() const { return _variable; }

private:
    friend class Params;
    T _local{};
    T* _bound = nullptr;
    std::string_view _variable;
};

namespace detail {
struct BindState;
} // namespace detail

// Handed to Task::BindParams while a tree is built: binds fields to the node's "params". A parameter
// the node leaves out keeps the field's default; a parameter no field claims is a load error.
class Params {
public:
    explicit Params(detail::BindState& state) : _state(&state) {}

    // A literal or a "$variable" of exactly type T.
    template <class T> void Bind(std::string_view name, Shared<T>& field) {
        void* bound = nullptr;
        if (BindShared(name, TypeIdOf<T>(), &field._local, &bound, &field._variable))
            field._bound = static_cast<T*>(bound);
    }
    // A literal only.
    template <class T> void Bind(std::string_view name, T& field) {
        BindLiteral(name, TypeIdOf<T>(), &field);
    }

private:
    bool BindShared(std::string_view name, TypeId type, void* local, void** bound,
                    std::string_view* variable);
    void BindLiteral(std::string_view name, TypeId type, void* field);

    detail::BindState* _state;
};

// [SECTION] Tasks

struct TaskContext {
    Owner owner;
    Blackboard& blackboard;
};

// Base of the game's tasks; derive from Action or Condition.
class Task {
public:
    virtual ~Task() = default;
    // Binds parameters; runs on a fresh task before Setup. Throw nothing here: the loader reports.
    virtual void BindParams(Params&) {}
    // Once, when the tree is built.
    virtual void Setup(const TaskContext&) {}
    // On each activation.
    virtual void Start() {}
    // Used by "order": "priority"; may change from tick to tick.
    virtual float Priority() const { return 0.0f; }
};

class Action : public Task {
public:
    virtual Status Update() = 0;
    // The action was running and has been interrupted.
    virtual void Stop() {}
};

// Succeeds when Check() is true (false with "invert"); never runs on.
class Condition : public Task {
public:
    virtual bool Check() = 0;
};

// [SECTION] Registry

// Tasks by name and variable types by name, filled by the game before any tree is loaded. Must outlive
// the assets loaded with it.
class TaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<Task>()>;
    // Converts a literal; throws (any std::exception) when the value does not fit.
    using FromJson = std::function<void(const nlohmann::json&, void* out)>;

    struct TypeInfo {
        std::string name;
        TypeId id = nullptr;
        std::unique_ptr<detail::VariableBase> (*make)(std::string name) = nullptr;
        FromJson fromJson; // empty: the type has no literal form
    };

    TaskRegistry();
    ~TaskRegistry();
    TaskRegistry(const TaskRegistry&) = delete;
    TaskRegistry& operator=(const TaskRegistry&) = delete;

    template <class T> void Register(std::string name) {
        static_assert(std::is_base_of_v<Action, T> || std::is_base_of_v<Condition, T>,
                      "a task derives from engine::bt::Action or engine::bt::Condition");
        Register(std::move(name), [] { return std::unique_ptr<Task>(std::make_unique<T>()); });
    }
    // The factory must return an Action or a Condition.
    void Register(std::string name, Factory factory);
    bool HasTask(std::string_view name) const;
    std::unique_ptr<Task> Create(std::string_view name) const;

    // A type for variables only: no literal form.
    template <class T> void RegisterType(std::string name) { AddType(MakeTypeInfo<T>(std::move(name), {})); }
    // convert: T(const nlohmann::json&), throwing when the value does not fit.
    template <class T, class F> void RegisterType(std::string name, F convert) {
        AddType(MakeTypeInfo<T>(std::move(name),
                                [convert = std::move(convert)](const nlohmann::json& j, void* out) {
                                    *static_cast<T*>(out) = convert(j);
                                }));
    }
    const TypeInfo* FindType(std::string_view name) const;
    const TypeInfo* FindType(TypeId id) const;

private:
    template <class T> static std::unique_ptr<detail::VariableBase> MakeVariable(std::string name) {
        return std::make_unique<detail::Variable<T>>(std::move(name));
    }
    template <class T> static TypeInfo MakeTypeInfo(std::string name, FromJson fromJson) {
        static_assert(std::is_default_constructible_v<T>, "a blackboard type needs a default constructor");
        return TypeInfo{std::move(name), TypeIdOf<T>(), &MakeVariable<T>, std::move(fromJson)};
    }
    void AddType(TypeInfo info);

    struct Entry {
        std::string name;
        Factory factory;
    };
    std::vector<Entry> _tasks;
    std::vector<TypeInfo> _types;
};

// [SECTION] Trees

namespace detail {
struct TreeImpl;
struct AssetImpl;
} // namespace detail

// One built tree: its nodes, its tasks and its blackboard.
class Tree {
public:
    Tree(Tree&&) noexcept;
    Tree& operator=(Tree&&) noexcept;
    ~Tree();

    // One evaluation pass; the caller decides how often.
    Status Tick();
    // Stops whatever runs; the next Tick starts from scratch.
    void Abort();
    bool IsRunning() const;
    Blackboard& GetBlackboard();
    const Blackboard& GetBlackboard() const;

private:
    friend struct detail::AssetImpl;
    explicit Tree(std::unique_ptr<detail::TreeImpl> impl);
    std::unique_ptr<detail::TreeImpl> _impl;
};

// A checked tree file from which any number of trees are made (one per agent).
class TreeAsset {
public:
    // Bounds on what a file may ask for, far above any tree the game authors: nodes nested deeper,
    // composites with more children or trees with more nodes or variables are refused.
    static constexpr int MaxDepth = 32;
    static constexpr std::size_t MaxChildren = 64;
    static constexpr std::size_t MaxNodes = 1024;
    static constexpr std::size_t MaxVariables = 256;

    // Each throws LoadError naming the source, the JSON pointer and the problem.
    static TreeAsset Load(const std::string& path, const TaskRegistry& registry);
    static TreeAsset Parse(std::string_view text, std::string source, const TaskRegistry& registry);
    static TreeAsset FromJson(nlohmann::json document, std::string source, const TaskRegistry& registry);

    // Builds the tree and sets up its tasks with the owner.
    template <class T> Tree Instantiate(T* owner) const { return Instantiate(Owner::Of(owner)); }
    Tree Instantiate(Owner owner = {}) const;
    const std::string& Source() const;

private:
    explicit TreeAsset(std::shared_ptr<const detail::AssetImpl> impl) : _impl(std::move(impl)) {}
    std::shared_ptr<const detail::AssetImpl> _impl;
};

} // namespace engine::bt
