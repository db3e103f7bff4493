/*
 * Turns a call with up to three arguments into one Value and pushes it through an engine::Subject.
 * Fire packs the arguments, gives a text summary to the trace hook if there is one, and then
 * notifies the subscribers, so the hook sees a firing before they do. SignalValue, Pack and
 * Summary each branch on the number of arguments and must be changed together.
 */
#pragma once
// A named game-wide event with zero to three payload values. Firing delivers synchronously to every
// current subscriber in subscription order (see engine::Subject); two and three values arrive packed
// in a NonAllocTuple / NonAllocTruple. A trace hook, when set, sees every firing by name.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reactive/Subject.h"
#include "game/framework/NonAllocTuple.h"
#include "game/framework/TraceSummary.h"

namespace game {

// Holds a single hook shared by all signals: setting another replaces it, and null turns tracing
// off.
class SignalTrace {
public:
    using Hook = void (*)(std::string_view name, const std::string& payloadJson);
    static void SetHook(Hook hook) { _hook = hook; }
    static Hook GetHook() { return _hook; }

private:
    static inline Hook _hook = nullptr;
};

namespace detail {
// Left undefined, so a count without a specialisation below has no payload type and does not
// compile.
template <class... Ts> struct SignalValue;
template <> struct SignalValue<> { using type = engine::Unit; };
template <class T> struct SignalValue<T> { using type = T; };
template <class T1, class T2> struct SignalValue<T1, T2> { using type = NonAllocTuple<T1, T2>; };
template <class T1, class T2, class T3> struct SignalValue<T1, T2, T3> {
    using type = NonAllocTruple<T1, T2, T3>;
};
} // namespace detail

template <class... Ts> class Signal : public engine::IObservable<typename detail::SignalValue<Ts...>::type> {
    static_assert(sizeof...(Ts) <= 3, "a signal carries at most three values");

public:
    using Value = typename detail::SignalValue<Ts...>::type;

    // Only the pointer is stored, so the name must outlive the signal, as a string literal does.
    explicit Signal(const char* name = "Signal") : _name(name) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void Fire(Ts... data) {
        Value v = Pack(data...);
        // The summary is built only when a hook is set, so firing without one costs no string.
        if (auto hook = SignalTrace::GetHook()) hook(_name, Summary(v));
        _signalStream.OnNext(v);
    }

    engine::Disposable Subscribe(std::function<void(const Value&)> handler) override {
        return _signalStream.Subscribe(std::move(handler));
    }

    std::string_view Name() const { return _name; }
    std::size_t SubscriberCount() const { return _signalStream.ObserverCount(); }

private:
    static Value Pack() { return {}; }
    template <class T> static Value Pack(const T& a) { return a; }
    template <class A, class B> static Value Pack(const A& a, const B& b) { return Value{a, b}; }
    template <class A, class B, class C> static Value Pack(const A& a, const B& b, const C& c) {
        return Value{a, b, c};
    }
    static std::string Summary(const Value& v) {
        // Only the matching branch is instantiated, so a lone value needs no X1 member. Fire(3,
        // true) on an int and bool signal gives "[3,true]".
        if constexpr (sizeof...(Ts) == 0) {
            (void)v;
            return "null";
        } else if constexpr (sizeof...(Ts) == 1) {
            return TraceSummary(v);
        } else if constexpr (sizeof...(Ts) == 2) {
            return "[" + TraceSummary(v.X1) + "," + TraceSummary(v.X2) + "]";
        } else {
            return "[" + TraceSummary(v.X1) + "," + TraceSummary(v.X2) + "," + TraceSummary(v.X3) + "]";
        }
    }

    const char* _name;
    engine::Subject<Value> _signalStream;
};

} // namespace game
