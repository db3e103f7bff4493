/*
 * Runs four sets of elements, one per interface, from three dispatcher routines; the fixed routine
 * serves both the fixed and the second-fixed set. Start and stop calls only touch the buffers of a
 * loop, and each pass first merges these into the active set, then calls every active element with
 * a scaled delta time. All state sits in one function-local static, and Init has to run before the
 * routines drive anything. Elements are held as raw pointers and are not owned.
 */
#include "game/framework/UpdateSystem.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reactive/Dispatcher.h"

namespace game {
namespace {

// One scheduler loop. A pointer is never in `insert` and `remove` at once, since adding it to one
// erases it from the other; the last call before a pass therefore wins.
template <class T> struct Loop {
    engine::FlatSet<T> active, insert, remove;
    void Start(T* e) {
        insert.Insert(e);
        remove.Erase(e);
    }
    void Stop(T* e) {
        remove.Insert(e);
        insert.Erase(e);
    }
    // Because the buffers are disjoint, a stop followed by a start between two passes leaves an
    // active element active.
    void ApplyBuffers() {
        for (T* e : remove) active.Erase(e);
        remove.Clear();
        for (T* e : insert) active.Insert(e);
        insert.Clear();
    }
    // Walks the active set as it stood at the start of the pass; a throwing element is logged and
    // dropped at the next pass.
    template <class F> void Pass(const char* prefix, float dt, F&& call) {
        // The reference and the index stay valid because callbacks change the buffers and not
        // `active`. An element stopped during the pass is still called if its turn has not come,
        // so it must stay alive until the next merge.
        const auto& items = active.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            T* e = items[i];
            try {
                call(e, dt);
            } catch (const std::exception& ex) {
                engine::Log::Errorf("{}{} Stack: {}", prefix, ex.what(), "(not recorded)");
                // The same as Stop: the element is taken out at the next merge, and a start it
                // requested before throwing is cancelled. The rest of the pass goes on.
                remove.Insert(e);
                insert.Erase(e);
            } catch (...) {
                engine::Log::Errorf("{}{} Stack: {}", prefix, "unknown exception", "(not recorded)");
                remove.Insert(e);
                insert.Erase(e);
            }
        }
    }
    void Reset() {
        active.Clear();
        insert.Clear();
        remove.Clear();
    }
    void Reserve(std::size_t n) {
        active.Reserve(n);
        insert.Reserve(n);
        remove.Reserve(n);
    }
};

struct State {
    Loop<IUpdatable> update;
    Loop<ILateUpdatable> late;
    Loop<IFixedUpdatable> fixed;
    Loop<ISecondFixedUpdatable> secondFixed;
    float timeScale = 1;
    bool initialized = false;
    engine::Disposable routines[3];
};
State& S() {
    static State s;
    return s;
}

// A coroutine that runs one pass per dispatcher invocation. The co_await hands control back;
// without it the loop would never return.
engine::Routine Forever(void (*pass)()) {
    for (;;) {
        pass();
        co_await engine::NextInvocation{};
    }
}

constexpr const char* kUpdatePrefix = "[Update] Unhandled ex:: ";
constexpr const char* kFixedPrefix = "[FixedUpdate] Unhandled ex:: ";

} // namespace

void UpdateSystem::StartUpdate(IUpdatable* e) {
    S().update.Start(e);
}
void UpdateSystem::StopUpdate(IUpdatable* e) {
    S().update.Stop(e);
}
void UpdateSystem::StartLateUpdate(ILateUpdatable* e) {
    S().late.Start(e);
}
void UpdateSystem::StopLateUpdate(ILateUpdatable* e) {
    S().late.Stop(e);
}
void UpdateSystem::StartFixedUpdate(IFixedUpdatable* e) {
    S().fixed.Start(e);
}
void UpdateSystem::StopFixedUpdate(IFixedUpdatable* e) {
    S().fixed.Stop(e);
}
void UpdateSystem::StartSecondFixedUpdate(ISecondFixedUpdatable* e) {
    S().secondFixed.Start(e);
}
void UpdateSystem::StopSecondFixedUpdate(ISecondFixedUpdatable* e) {
    S().secondFixed.Stop(e);
}

float UpdateSystem::TimeScale() {
    return S().timeScale;
}
void UpdateSystem::SetTimeScale(float scale) {
    S().timeScale = scale;
}

void UpdateSystem::UpdatePass() {
    auto& s = S();
    s.update.ApplyBuffers();
    // Scaled once per pass: a 0.02 s frame at scale 0.5 passes 0.01. At scale 0 the elements are
    // still called, with 0. A callback that changes the scale affects later passes, not this one.
    float dt = engine::Time::frameDeltaTime * s.timeScale;
    s.update.Pass(kUpdatePrefix, dt, [](IUpdatable* e, float d) { e->OnSystemUpdate(d); });
}

void UpdateSystem::LateUpdatePass() {
    auto& s = S();
    s.late.ApplyBuffers();
    float dt = engine::Time::frameDeltaTime * s.timeScale;
    s.late.Pass(kUpdatePrefix, dt, [](ILateUpdatable* e, float d) { e->OnSystemLateUpdate(d); });
}

// Both sets get the same dt, even if a fixed callback changes the time scale in between.
void UpdateSystem::FixedUpdatePass() {
    auto& s = S();
    s.fixed.ApplyBuffers();
    float dt = engine::Time::fixedDeltaTime * s.timeScale;
    s.fixed.Pass(kFixedPrefix, dt, [](IFixedUpdatable* e, float d) { e->OnSystemFixedUpdate(d); });
    // Applied after the fixed pass, so a second-fixed element started there runs in this step.
    s.secondFixed.ApplyBuffers();
    s.secondFixed.Pass(kFixedPrefix, dt,
                       [](ISecondFixedUpdatable* e, float d) { e->OnSystemSecondFixedUpdate(d); });
}

void UpdateSystem::Init() {
    auto& s = S();
    // The flag alone is not enough: when the dispatcher has lost its routines the count is 0 and
    // they have to be started again.
    if (s.initialized && engine::Dispatcher::RoutineCount(engine::Phase::Frame) > 0) return;
    s.initialized = true;
    // A match starts and stops a few hundred systems (harvesters, trucks, blinkers): room for
    // them up front, so starting one mid-match does not grow the sets.
    s.update.Reserve(512);
    s.late.Reserve(256);
    s.fixed.Reserve(256);
    s.secondFixed.Reserve(64);
    s.routines[0] = engine::Dispatcher::StartRoutine(engine::Phase::Frame, Forever(&UpdatePass));
    s.routines[1] = engine::Dispatcher::StartRoutine(engine::Phase::Fixed, Forever(&FixedUpdatePass));
    s.routines[2] = engine::Dispatcher::StartRoutine(engine::Phase::Late, Forever(&LateUpdatePass));
}

bool UpdateSystem::IsInitialized() {
    return S().initialized;
}

// Shows the merged set only: an element just started is absent, and one just stopped still
// present, until the next pass of its loop.
const UpdateSystem::Set<IUpdatable>& UpdateSystem::Updatables() {
    return S().update.active;
}
const UpdateSystem::Set<ILateUpdatable>& UpdateSystem::LateUpdatables() {
    return S().late.active;
}
const UpdateSystem::Set<IFixedUpdatable>& UpdateSystem::FixedUpdatables() {
    return S().fixed.active;
}
const UpdateSystem::Set<ISecondFixedUpdatable>& UpdateSystem::SecondFixedUpdatables() {
    return S().secondFixed.active;
}

// Clears the active sets directly, so it must not be called from inside a pass, which would be
// walking them.
void UpdateSystem::ResetForTests() {
    auto& s = S();
    s.update.Reset();
    s.late.Reset();
    s.fixed.Reset();
    s.secondFixed.Reset();
    s.timeScale = 1;
    // Ends the old routines, so that a later Init does not leave two sets of them running.
    for (auto& r : s.routines) r.Dispose();
    s.initialized = false;
}

} // namespace game
