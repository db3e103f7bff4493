#pragma once
// A tween made of tweens and callbacks placed on one timeline. The sequence owns what is added to
// it: those tweens run only as its parts and die with it (their OnKill is not called). However long
// a frame, callbacks run in timeline order, each once the parts before it have reached its time;
// parts and callbacks placed at one time start in the order they were added.
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Sequence : public TweenHandle {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(TweenHandle tween);
    // Beside the last appended or inserted part, starting with it.
    Sequence& Join(TweenHandle tween);
    Sequence& Insert(float atSeconds, TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenRunner;
    explicit Sequence(TweenHandle handle) : TweenHandle(handle) {}
};

} // namespace engine
