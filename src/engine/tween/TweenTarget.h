#pragma once
// A property that a tween drives through callbacks, for targets the tween module cannot know (UI
// sizes and alphas, plain values). `owner` names the object the property belongs to: tweens on it
// are killed by that object, and stop when it is destroyed. Without an owner the property is taken
// to live as long as its tweens.
#include <functional>

#include "engine/core/Object.h"

namespace engine {

template <class T> struct TweenTarget {
    Ref<Object> owner;
    std::function<T()> get; // where a tween starts unless it is given a start
    std::function<void(const T&)> set;

    bool Alive() const { return owner.Key() == nullptr || static_cast<bool>(owner); }
    bool CanRead() const { return Alive() && static_cast<bool>(get); }
    bool CanWrite() const { return Alive() && static_cast<bool>(set); }
};

} // namespace engine
