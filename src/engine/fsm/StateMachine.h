#pragma once
// A state machine over an enum. Each state may have enter, exit and per-frame actions; a change
// to the current state does nothing, any other runs exit (old), sets the state, runs enter (new),
// then tells the change listener.
#include <functional>
#include <optional>
#include <unordered_map>

namespace engine {

template <class E> class StateMachine {
public:
    struct Actions {
        std::function<void()> enter;
        std::function<void()> exit;
        std::function<void()> update;
    };
    using ChangeListener = std::function<void(E newState, std::optional<E> oldState)>;

    void Configure(E state, Actions actions) { _actions[Key(state)] = std::move(actions); }
    void OnChanged(ChangeListener l) { _changed = std::move(l); }
    // Told the moment the new state becomes current, before its enter action runs.
    void OnEntering(ChangeListener l) { _entering = std::move(l); }

    bool HasState() const { return _state.has_value(); }
    E State() const { return *_state; }
    std::optional<E> LastState() const { return _last; }

    void ChangeState(E next) {
        if (_state && *_state == next) return;
        std::optional<E> old = _state;
        if (old)
            if (auto* a = Find(*old); a && a->exit) a->exit();
        _last = old;
        _state = next;
        if (_entering) _entering(next, old);
        if (auto* a = Find(next); a && a->enter) a->enter();
        if (_changed) _changed(next, old);
    }

    // Runs the current state's per-frame action.
    void Update() {
        if (!_state) return;
        if (auto* a = Find(*_state); a && a->update) a->update();
    }

private:
    static long long Key(E e) { return static_cast<long long>(e); }
    Actions* Find(E e) {
        auto it = _actions.find(Key(e));
        return it == _actions.end() ? nullptr : &it->second;
    }
    std::unordered_map<long long, Actions> _actions;
    std::optional<E> _state;
    std::optional<E> _last;
    ChangeListener _changed;
    ChangeListener _entering;
};

} // namespace engine
