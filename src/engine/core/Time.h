#pragma once
// Game time (scaled by timeScale) and real time. The frame loop writes these; everything reads them.
#include <cstdint>

namespace engine {

struct Time {
    static inline float deltaTime = 0;         // scaled; inside a fixed step, the fixed step length
    static inline float unscaledDeltaTime = 0; // real seconds of this frame
    static inline double time = 0;             // game clock (seconds)
    static inline double unscaledTime = 0;     // real clock (seconds)
    static inline double fixedTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline std::int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;
    static inline float frameDeltaTime = 0; // the scaled frame delta, also readable inside a fixed step

    static void Reset() {
        deltaTime = unscaledDeltaTime = frameDeltaTime = 0;
        time = unscaledTime = fixedTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

} // namespace engine
