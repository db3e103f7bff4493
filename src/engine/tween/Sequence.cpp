/*
 * Turns each placement on the timeline into a time in seconds and hands it to TweenRunner, which
 * owns the items and checks the edit. Each call returns the same handle for chaining.
 */
#include "engine/tween/Sequence.h"

#include <utility>

#include "engine/tween/TweenRunner.h"

namespace engine {

Sequence& Sequence::Append(TweenHandle tween) {
    TweenRunner::AddPart(*this, tween, TweenRunner::EndOf(*this));
    return *this;
}

// The start it joins leaves out the other part's delay, so each tween waits only for its own.
Sequence& Sequence::Join(TweenHandle tween) {
    TweenRunner::AddPart(*this, tween, TweenRunner::LastPartStartOf(*this));
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, TweenHandle tween) {
    TweenRunner::AddPart(*this, tween, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRunner::Extend(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenRunner::AddCallback(*this, TweenRunner::EndOf(*this), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenRunner::AddCallback(*this, atSeconds, std::move(callback));
    return *this;
}

} // namespace engine
