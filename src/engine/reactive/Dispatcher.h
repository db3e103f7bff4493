#pragma once
// The main-thread dispatcher: routines resumed in the frame, fixed or late phase, one-shot timers
// on game or real time, and the every-frame, focus and pause streams. The frame loop drives it.
#include <functional>

#include "engine/core/Disposable.h"
#include "engine/reactive/Routine.h"
#include "engine/reactive/Subject.h"

namespace engine {

enum class Phase { Frame = 0, Fixed = 1, Late = 2 };

class Dispatcher {
public:
    static Disposable StartRoutine(Phase phase, Routine routine);
    // Calls `action` once, `seconds` of game time from now (stretched by the time scale).
    static Disposable Timer(float seconds, std::function<void()> action);
    // The same on the real clock.
    static Disposable TimerRealtime(float seconds, std::function<void()> action);

    static IObservable<Unit>& EveryUpdate();
    static IObservable<bool>& EveryApplicationFocus();
    static IObservable<bool>& EveryApplicationPause();

    // Frame loop entry points.
    static void RunRoutines(Phase phase);
    static void FireEveryUpdate();
    static void RunTimers();

    static std::size_t RoutineCount(Phase phase);
    static std::size_t TimerCount();
    // Drops every routine and timer (between tests, or when a scene is replaced).
    static void Reset();
};

} // namespace engine
