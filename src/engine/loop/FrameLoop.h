#pragma once
// One frame of the engine, in order:
//  1. pump events (platform systems);
//  2. zero or more fixed steps of Time::fixedDeltaTime game seconds: pending Starts, dispatcher fixed
//     routines, FixedUpdate, then the fixed systems (the physics step and its trigger events);
//  3. frame: pending Starts, Update, dispatcher frame routines, the every-frame stream, timers and
//     delayed calls, then the frame systems (tweens, audio);
//  4. late: LateUpdate, dispatcher late routines, then the late systems;
//  5. render systems;
//  6. deferred destroys.
// A time scale of 0 gives every frame a delta of 0 and no fixed steps.
#include <functional>

namespace engine {

class Scene;

enum class Stage { PumpEvents = 0, Fixed = 1, Frame = 2, Late = 3, Render = 4 };

class FrameLoop {
public:
    using System = std::function<void(float deltaTime)>;

    // Systems of one stage run in ascending `order`, then in registration order.
    static int AddSystem(Stage stage, System system, int order = 0);
    static void RemoveSystem(int id);

    // Runs one frame of `realDelta` seconds on `scene`.
    static void RunFrame(Scene& scene, float realDelta);

    // The headless loop: frames of a fixed delta until `keepGoing` says stop or quit is requested.
    // Returns the number of frames run.
    static long RunHeadless(Scene& scene, float frameDelta, const std::function<bool()>& keepGoing);

    // Clears the clocks and the fixed-step accumulator (a new run or a test).
    static void ResetClock();
};

} // namespace engine
