#pragma once
// Application state that the platform layer applies or reports: focus, pause, quit, target frame
// rate, vertical sync, quality level and the multi-touch switch.
#include <functional>
#include <vector>

namespace engine {

class Application {
public:
    static inline int targetFrameRate = -1;
    static inline int vSyncCount = 1;
    static inline bool multiTouchEnabled = true;
    static inline bool isFocused = true;
    static inline bool isPaused = false;
    static inline bool quitRequested = false;
    static inline bool isHeadless = false;

    static int GetQualityLevel() { return _qualityLevel; }
    // Level 1 is the normal preset with shadows, level 0 the one without.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int QualityChanges() { return _qualityChanges; }

    // Reported by the platform layer (or a test); components and listeners hear of them.
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    static void Quit();

    using BoolListener = std::function<void(bool)>;
    static int AddFocusListener(BoolListener l);
    static int AddPauseListener(BoolListener l);
    static int AddQuitListener(std::function<void()> l);
    static void RemoveListener(int id);
    static void ResetForTests();

private:
    static inline int _qualityLevel = 1;
    static inline int _qualityChanges = 0;
};

} // namespace engine
