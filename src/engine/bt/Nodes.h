/*
 * Defines the protocol shared by the nodes: callers use Tick and Abort, which keep the running
 * flag, and subclasses supply OnTick and, where needed, OnAbort. Leaves own a task, composites own
 * a list of children, decorators own one child. Priority is passed up from the tasks, so a
 * selector can rank whole subtrees.
 */
#pragma once
// The nodes a tree is built from. Internal: trees are made from files through TreeAsset.
#include <memory>
#include <vector>

#include "engine/bt/BehaviourTree.h"

namespace engine::bt::detail {

class Node;

// Per-pass state. A priority selector that tries a higher child leaves its running child here, so the
// first action the higher child starts stops it first.
struct TickContext {
    Node* pendingStop = nullptr;
    // Empties the slot as it aborts, so a second action started in the same pass finds nothing to
    // stop.
    void StopPending();
};

class Node {
public:
    virtual ~Node() = default;

    // fresh tells OnTick whether to start or resume; it is true unless the last tick ended in
    // Running with no Abort since. Ticks returning Running, Running, Success see true, false,
    // false.
    Status Tick(TickContext& context) {
        const bool fresh = !_running;
        const Status status = OnTick(context, fresh);
        _running = status == Status::Running;
        return status;
    }
    void Abort() {
        // Makes Abort a no-op on an idle node, so callers need not check first and an action gets
        // Stop only if it was running.
        if (!_running) return;
        _running = false;
        OnAbort();
    }
    bool IsRunning() const { return _running; }
    virtual float Priority() const = 0;
    virtual bool IsCondition() const { return false; }

protected:
    virtual Status OnTick(TickContext& context, bool fresh) = 0;
    virtual void OnAbort() {}

private:
    bool _running = false;
};

using NodePtr = std::unique_ptr<Node>;

class ActionNode final : public Node {
public:
    explicit ActionNode(std::unique_ptr<Action> task) : _task(std::move(task)) {}
    float Priority() const override { return _task->Priority(); }

protected:
    Status OnTick(TickContext& context, bool fresh) override;
    void OnAbort() override { _task->Stop(); }

private:
    std::unique_ptr<Action> _task;
};

class ConditionNode final : public Node {
public:
    ConditionNode(std::unique_ptr<Condition> task, bool invert) : _task(std::move(task)), _invert(invert) {}
    float Priority() const override { return _task->Priority(); }
    bool IsCondition() const override { return true; }

protected:
    Status OnTick(TickContext& context, bool fresh) override;

private:
    std::unique_ptr<Condition> _task;
    bool _invert;
};

class Composite : public Node {
public:
    explicit Composite(std::vector<NodePtr> children);

protected:
    void OnAbort() override;

    std::vector<NodePtr> _children;
    // Index into _children, not into a selector's sorted order. While the node is running it names
    // the child to resume or abort.
    std::size_t _current = 0;
};

class Sequence final : public Composite {
public:
    using Composite::Composite;
    // A sequence begins with its first child, so that child speaks for it; the list must not be
    // empty.
    float Priority() const override { return _children.front()->Priority(); }

protected:
    Status OnTick(TickContext& context, bool fresh) override;
};

class Selector final : public Composite {
public:
    Selector(std::vector<NodePtr> children, bool reevaluate, bool byPriority);
    float Priority() const override;

protected:
    Status OnTick(TickContext& context, bool fresh) override;

private:
    void Order();

    bool _reevaluate;
    bool _byPriority;
    std::vector<std::size_t> _order; // indices into _children, reused every tick
    std::vector<float> _priorities;
};

class Decorator : public Node {
public:
    explicit Decorator(NodePtr child) : _child(std::move(child)) {}
    float Priority() const override { return _child->Priority(); }

protected:
    void OnAbort() override { _child->Abort(); }
    NodePtr _child;
};

class Inverter final : public Decorator {
public:
    using Decorator::Decorator;

protected:
    Status OnTick(TickContext& context, bool fresh) override;
};

class AlwaysSucceed final : public Decorator {
public:
    using Decorator::Decorator;

protected:
    Status OnTick(TickContext& context, bool fresh) override;
};

} // namespace engine::bt::detail
