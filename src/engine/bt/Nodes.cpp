/*
 * Runs the tree: ticks go down from the root, and Success, Failure or Running comes back up.
 * Composites remember the running child in _current and resume there, or look again at other
 * children first. A selector that tries another child while one is running parks the running one
 * in the context, so that it is stopped before a new action starts.
 */
#include "engine/bt/Nodes.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine::bt::detail {

void TickContext::StopPending() {
    if (Node* node = std::exchange(pendingStop, nullptr)) node->Abort();
}

Status ActionNode::OnTick(TickContext& context, bool fresh) {
    if (fresh) {
        context.StopPending();
        _task->Start();
    }
    return _task->Update();
}

Status ConditionNode::OnTick(TickContext&, bool) {
    _task->Start();
    // With _invert set, a Check of true gives true != true, hence Failure.
    return _task->Check() != _invert ? Status::Success : Status::Failure;
}

Composite::Composite(std::vector<NodePtr> children) : _children(std::move(children)) {}

void Composite::OnAbort() {
    _children[_current]->Abort();
}

Status Sequence::OnTick(TickContext& context, bool fresh) {
    if (fresh) {
        _current = 0;
    } else {
        // The conditions already passed are guards of the running child.
        for (std::size_t i = 0; i < _current; ++i) {
            Node& guard = *_children[i];
            // IsCondition is false for decorators and composites, so a condition nested in one is
            // not checked again here.
            if (guard.IsCondition() && guard.Tick(context) == Status::Failure) {
                _children[_current]->Abort();
                return Status::Failure;
            }
        }
    }
    for (std::size_t i = _current; i < _children.size(); ++i) {
        const Status status = _children[i]->Tick(context);
        if (status == Status::Failure) return Status::Failure;
        if (status == Status::Running) {
            _current = i;
            return Status::Running;
        }
    }
    return Status::Success;
}

Selector::Selector(std::vector<NodePtr> children, bool reevaluate, bool byPriority)
    : Composite(std::move(children)), _reevaluate(reevaluate), _byPriority(byPriority),
      _order(_children.size()), _priorities(_children.size()) {
    for (std::size_t i = 0; i < _order.size(); ++i) _order[i] = i;
}

float Selector::Priority() const {
    float best = std::numeric_limits<float>::lowest();
    for (const NodePtr& child : _children) best = std::max(best, child->Priority());
    return best;
}

void Selector::Order() {
    if (!_byPriority) return;
    for (std::size_t i = 0; i < _order.size(); ++i) {
        _order[i] = i;
        _priorities[i] = _children[i]->Priority();
    }
    // Insertion sort: stable, in place, and the lists are short.
    for (std::size_t i = 1; i < _order.size(); ++i) {
        const std::size_t moving = _order[i];
        std::size_t j = i;
        // The strict comparison keeps ties in authored order: priorities {1, 3, 3} give the order
        // 1, 2, 0.
        for (; j > 0 && _priorities[moving] > _priorities[_order[j - 1]]; --j) _order[j] = _order[j - 1];
        _order[j] = moving;
    }
}

Status Selector::OnTick(TickContext& context, bool fresh) {
    if (fresh || _reevaluate) Order();
    Node* running = fresh ? nullptr : _children[_current].get();
    std::size_t first = 0;
    // Order was not called on this path, so _order still matches the pass that chose _current and
    // the search finds it. Children ahead of it are not tried again.
    if (running && !_reevaluate)
        while (_order[first] != _current) ++first;

    for (std::size_t k = first; k < _order.size(); ++k) {
        Node& child = *_children[_order[k]];
        Status status;
        // Say child 2 runs and child 0 is tried. If an action in 0 starts, it stops 2 first; if 0
        // then fails, IsRunning is false and 2, once reached, starts afresh. The exchange puts
        // back whatever an enclosing selector had parked.
        if (running && &child != running && running->IsRunning()) {
            Node* outer = std::exchange(context.pendingStop, running);
            status = child.Tick(context);
            context.pendingStop = outer;
        } else {
            status = child.Tick(context);
        }
        if (status == Status::Failure) continue;
        // Covers a child that took over without starting an action, such as a lone condition.
        // Abort does nothing if the node was stopped already.
        if (running && &child != running) running->Abort();
        _current = _order[k];
        return status;
    }
    return Status::Failure;
}

Status Inverter::OnTick(TickContext& context, bool) {
    switch (_child->Tick(context)) {
    case Status::Success:
        return Status::Failure;
    case Status::Failure:
        return Status::Success;
    case Status::Running:
        break;
    }
    return Status::Running;
}

Status AlwaysSucceed::OnTick(TickContext& context, bool) {
    return _child->Tick(context) == Status::Running ? Status::Running : Status::Success;
}

} // namespace engine::bt::detail
