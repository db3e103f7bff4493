/*
 * Keeps the registered systems in one process-wide list, sorted by stage and then order, and
 * drives the scene, the dispatcher and those systems through a frame. Real seconds enter RunFrame
 * and are capped and scaled into game time; that game time fills an accumulator, which pays for
 * fixed steps before the frame's own update runs. The Time statics are shared state, so each group
 * is written before the calls that run under it.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reactive/Dispatcher.h"

namespace engine {
namespace {
struct Entry {
    int id;
    Stage stage;
    int order;
    FrameLoop::System system;
};
struct State {
    std::vector<Entry> systems;
    int nextId = 1;
    double accumulator = 0;
};
State& S() {
    static State s;
    return s;
}

// Filters the whole list by stage; order within the stage comes only from the sorting that
// AddSystem keeps up.
void RunStage(Stage stage, float dt) {
    auto& systems = S().systems;
    for (std::size_t i = 0; i < systems.size(); ++i)
        if (systems[i].stage == stage) systems[i].system(dt);
}
} // namespace

int FrameLoop::AddSystem(Stage stage, System system, int order) {
    auto& s = S();
    Entry e{s.nextId++, stage, order, std::move(system)};
    // upper_bound lands behind entries of equal stage and order, which keeps registration order:
    // with orders 0, 0, 5 in a stage, another 0 goes in at the third place.
    auto it = std::upper_bound(s.systems.begin(), s.systems.end(), e, [](const Entry& a, const Entry& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
    });
    s.systems.insert(it, std::move(e));
    return s.nextId - 1;
}

void FrameLoop::RemoveSystem(int id) {
    auto& v = S().systems;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; }), v.end());
}

void FrameLoop::ResetClock() {
    Time::Reset();
    S().accumulator = 0;
}

void FrameLoop::RunFrame(Scene& scene, float realDelta) {
    auto& s = S();
    RunStage(Stage::PumpEvents, realDelta);

    // The cap holds back game time only. With a maximum of 0.1 and a time scale of 2, a real delta
    // of 0.5 gives a scaled delta of 0.2, while the unscaled clock still gains 0.5.
    float unscaled = std::min(realDelta, Time::maximumDeltaTime);
    float scaled = unscaled * Time::timeScale;
    Time::unscaledDeltaTime = realDelta;
    Time::unscaledTime += realDelta;
    Time::frameCount++;

    // Fixed steps catch game time up with the frame's game clock.
    s.accumulator += scaled;
    int steps = 0;
    const float fixed = Time::fixedDeltaTime;
    // The small tolerance keeps rounding from delaying a step that is due. With a fixed step of
    // 0.02 and 0.05 accumulated, two steps run and about 0.01 carries over to the next frame.
    while (fixed > 0 && s.accumulator + 1e-7 >= fixed && steps < 8) {
        s.accumulator -= fixed;
        ++steps;
        Time::inFixedTimeStep = true;
        Time::fixedTime += fixed;
        Time::deltaTime = fixed;
        scene.RunPendingStarts();
        Dispatcher::RunRoutines(Phase::Fixed);
        scene.RunFixedUpdate();
        RunStage(Stage::Fixed, fixed);
        Time::inFixedTimeStep = false;
    }
    if (steps == 8) s.accumulator = 0; // far behind: drop the backlog rather than spiral

    // The fixed steps left their own length in deltaTime, so the frame's value must be set before
    // Update.
    Time::deltaTime = scaled;
    Time::frameDeltaTime = scaled;
    Time::time += scaled;
    // Needed again here, since a frame may run no fixed step at all.
    scene.RunPendingStarts();
    scene.RunUpdate();
    Dispatcher::RunRoutines(Phase::Frame);
    Dispatcher::FireEveryUpdate();
    Dispatcher::RunTimers();
    RunStage(Stage::Frame, scaled);

    scene.RunLateUpdate();
    Dispatcher::RunRoutines(Phase::Late);
    RunStage(Stage::Late, scaled);

    RunStage(Stage::Render, scaled);
    scene.ProcessDestroys();
}

long FrameLoop::RunHeadless(Scene& scene, float frameDelta, const std::function<bool()>& keepGoing) {
    long frames = 0;
    while (!Application::quitRequested && keepGoing()) {
        RunFrame(scene, frameDelta);
        ++frames;
    }
    return frames;
}

} // namespace engine
