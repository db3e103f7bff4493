#pragma once
// Subjects and observables. Handlers run synchronously, in subscription order, before OnNext
// returns. The handler list is copied on change, so subscribing or unsubscribing inside a handler
// affects later deliveries only; firing allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Disposable.h"

namespace engine {

struct Unit {
    bool operator==(const Unit&) const = default;
};

template <class T> class IObservable {
public:
    virtual ~IObservable() = default;
    virtual Disposable Subscribe(std::function<void(const T&)> handler) = 0;
};

template <class T> class Subject : public IObservable<T> {
public:
    Subject() : _core(std::make_shared<Core>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    Disposable Subscribe(std::function<void(const T&)> handler) override {
        auto next = std::make_shared<List>(*_core->handlers);
        std::uint64_t id = _core->nextId++;
        next->push_back({id, std::make_shared<std::function<void(const T&)>>(std::move(handler))});
        _core->handlers = std::move(next);
        std::weak_ptr<Core> weak = _core;
        return Disposable([weak, id] {
            if (auto core = weak.lock()) core->Remove(id);
        });
    }

    void OnNext(const T& value) const {
        // Hold the snapshot: a handler may replace the list while we walk it.
        std::shared_ptr<const List> snapshot = _core->handlers;
        for (const auto& e : *snapshot) (*e.handler)(value);
    }

    bool HasObservers() const { return !_core->handlers->empty(); }
    std::size_t ObserverCount() const { return _core->handlers->size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<std::function<void(const T&)>> handler;
    };
    using List = std::vector<Entry>;
    struct Core {
        std::shared_ptr<const List> handlers = std::make_shared<const List>();
        std::uint64_t nextId = 1;
        void Remove(std::uint64_t id) {
            auto next = std::make_shared<List>();
            next->reserve(handlers->size());
            for (auto& e : *handlers)
                if (e.id != id) next->push_back(e);
            handlers = std::move(next);
        }
    };
    std::shared_ptr<Core> _core;
};

} // namespace engine
