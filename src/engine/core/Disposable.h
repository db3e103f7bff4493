#pragma once
// A handle that ends something (a subscription, a timer, a routine) when disposed. Copies share
// one state; disposing twice is harmless. Dropping a Disposable does not dispose it: bind it to a
// component's lifetime (Component::Bind) or keep it and call Dispose().
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose)
        : _state(std::make_shared<State>(State{std::move(onDispose)})) {}

    void Dispose() const {
        if (!_state || !_state->onDispose) return;
        auto f = std::move(_state->onDispose);
        _state->onDispose = nullptr;
        f();
    }
    bool IsDisposed() const { return !_state || !_state->onDispose; }
    explicit operator bool() const { return !IsDisposed(); }

private:
    struct State {
        std::function<void()> onDispose;
    };
    std::shared_ptr<State> _state;
};

class CompositeDisposable {
public:
    void Add(Disposable d) { _items.push_back(std::move(d)); }
    void Dispose() {
        auto items = std::move(_items);
        _items.clear();
        for (auto& d : items) d.Dispose();
    }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<Disposable> _items;
};

} // namespace engine
