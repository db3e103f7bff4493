/*
 * Keeps routines, timers and streams in one shared State, reached through S(), and runs them when
 * the frame loop asks. New routines go to a pending list that RunRoutines merges before it walks;
 * timers made during RunTimers wait likewise and join afterwards, so neither list grows while it
 * is walked. Cancelling only sets a flag shared with the returned Disposable; a later pass sweeps
 * the entry out. A std::exception from a routine or timer action is logged and the walk goes on.
 */
#include "engine/reactive/Dispatcher.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct RoutineEntry {
    Routine routine;
    // Shared with the Disposable handed out, which may outlive this entry or be disposed while the
    // routine is running.
    std::shared_ptr<bool> cancelled;
};

struct TimerEntry {
    double due;
    bool realtime;
    std::function<void()> action;
    std::shared_ptr<bool> cancelled;
    Disposable handle; // disposed once fired, so holders can see it is spent
};

struct State {
    std::vector<RoutineEntry> routines[3];
    std::vector<RoutineEntry> pendingRoutines[3];
    std::vector<TimerEntry> timers;
    std::vector<TimerEntry> pendingTimers;
    bool runningTimers = false;
    Subject<Unit> everyUpdate;
    Subject<bool> focus;
    Subject<bool> pause;
    int focusListener = 0;
    int pauseListener = 0;
};

State& S() {
    static State s;
    return s;
}

Disposable AddTimer(float seconds, bool realtime, std::function<void()> action) {
    auto cancelled = std::make_shared<bool>(false);
    double now = realtime ? Time::unscaledTime : Time::time;
    Disposable handle([cancelled] { *cancelled = true; });
    TimerEntry e{now + seconds, realtime, std::move(action), cancelled, handle};
    // Timers made while timers run wait for the next run, so a zero delay means "next frame".
    (S().runningTimers ? S().pendingTimers : S().timers).push_back(std::move(e));
    return handle;
}

} // namespace

Disposable Dispatcher::StartRoutine(Phase phase, Routine routine) {
    auto cancelled = std::make_shared<bool>(false);
    S().pendingRoutines[static_cast<int>(phase)].push_back({std::move(routine), cancelled});
    return Disposable([cancelled] { *cancelled = true; });
}

Disposable Dispatcher::Timer(float seconds, std::function<void()> action) {
    return AddTimer(seconds, false, std::move(action));
}
Disposable Dispatcher::TimerRealtime(float seconds, std::function<void()> action) {
    return AddTimer(seconds, true, std::move(action));
}

IObservable<Unit>& Dispatcher::EveryUpdate() {
    return S().everyUpdate;
}

IObservable<bool>& Dispatcher::EveryApplicationFocus() {
    auto& s = S();
    // Zero means not hooked up yet, so repeated calls do not add a second listener and deliver
    // each change twice.
    if (!s.focusListener)
        s.focusListener = Application::AddFocusListener([](bool f) { S().focus.OnNext(f); });
    return s.focus;
}

IObservable<bool>& Dispatcher::EveryApplicationPause() {
    auto& s = S();
    if (!s.pauseListener)
        s.pauseListener = Application::AddPauseListener([](bool p) { S().pause.OnNext(p); });
    return s.pause;
}

void Dispatcher::RunRoutines(Phase phase) {
    auto& s = S();
    int k = static_cast<int>(phase);
    auto& list = s.routines[k];
    auto& pending = s.pendingRoutines[k];
    if (!pending.empty()) {
        // Merging before the walk keeps `e` valid below: a routine that calls StartRoutine pushes
        // to pending and cannot reallocate list.
        for (auto& e : pending) list.push_back(std::move(e));
        pending.clear();
    }
    bool finished = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto& e = list[i];
        if (*e.cancelled || e.routine.Done()) {
            finished = true;
            continue;
        }
        try {
            e.routine.Resume();
        } catch (const std::exception& ex) {
            Log::Errorf("Dispatcher:: Routine stopped by an exception: {}", ex.what());
            *e.cancelled = true;
        }
        if (*e.cancelled || e.routine.Done()) finished = true;
    }
    // Erasing destroys the coroutine frames, so it waits until the walk is over; a routine may
    // cancel itself, and its frame must outlast the Resume that is running it.
    if (finished)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const RoutineEntry& e) { return *e.cancelled || e.routine.Done(); }),
                   list.end());
}

void Dispatcher::FireEveryUpdate() {
    S().everyUpdate.OnNext(Unit{});
}

void Dispatcher::RunTimers() {
    auto& s = S();
    s.runningTimers = true;
    bool fired = false;
    for (std::size_t i = 0; i < s.timers.size(); ++i) {
        auto& t = s.timers[i];
        if (*t.cancelled) {
            fired = true;
            continue;
        }
        double now = t.realtime ? Time::unscaledTime : Time::time;
        // The small tolerance lets a timer fire when rounding leaves now a hair under due. A timer
        // of 0.5 seconds set at 2.0 fires on the first run at 2.5 or later.
        if (now + 1e-9 < t.due) continue;
        // Spent before the action runs: the handle sets the flag that the sweep below looks for,
        // so an action that throws is not called again.
        t.handle.Dispose();
        fired = true;
        auto action = std::move(t.action);
        try {
            action();
        } catch (const std::exception& ex) {
            Log::Errorf("Dispatcher:: Timer action threw: {}", ex.what());
        }
    }
    s.runningTimers = false;
    if (fired)
        s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                      [](const TimerEntry& t) { return *t.cancelled; }),
                       s.timers.end());
    for (auto& t : s.pendingTimers) s.timers.push_back(std::move(t));
    s.pendingTimers.clear();
}

std::size_t Dispatcher::RoutineCount(Phase phase) {
    // Cancelled entries still count until a pass sweeps them.
    int k = static_cast<int>(phase);
    return S().routines[k].size() + S().pendingRoutines[k].size();
}
std::size_t Dispatcher::TimerCount() {
    return S().timers.size() + S().pendingTimers.size();
}

void Dispatcher::Reset() {
    // Subscribers of the three streams and the application listeners stay in place.
    auto& s = S();
    for (int k = 0; k < 3; ++k) {
        s.routines[k].clear();
        s.pendingRoutines[k].clear();
    }
    s.timers.clear();
    s.pendingTimers.clear();
}

} // namespace engine
