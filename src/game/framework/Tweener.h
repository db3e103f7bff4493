#pragma once
// Base of the tween helpers: a component that animates something and says so through signals.
#include "engine/core/Component.h"
#include "game/framework/Signal.h"

namespace game {

class Tweener : public engine::Component {
public:
    using engine::Component::Component;

    Signal<> OnStarted{"OnStarted"};
    Signal<> OnTween{"OnTween"};
    Signal<> OnComplete{"OnComplete"};

    bool IsRunning() const { return _isRunning; }
    void SetIsRunning(bool running) { _isRunning = running; }

    virtual void Stop() = 0;

protected:
    bool _isRunning = false;
};

} // namespace game
