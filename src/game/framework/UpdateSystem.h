#pragma once
// The game's own per-frame scheduler. Components implement one of the four element interfaces and
// start or stop themselves; starts and stops are buffered and applied at the start of the next pass
// of their loop, so elements may start and stop themselves and each other from their callbacks.
#include "engine/core/FlatSet.h"

namespace game {

struct IUpdatable {
    virtual ~IUpdatable() = default;
    virtual void OnSystemUpdate(float deltaTime) = 0;
};
struct ILateUpdatable {
    virtual ~ILateUpdatable() = default;
    virtual void OnSystemLateUpdate(float deltaTime) = 0;
};
struct IFixedUpdatable {
    virtual ~IFixedUpdatable() = default;
    virtual void OnSystemFixedUpdate(float deltaTime) = 0;
};
struct ISecondFixedUpdatable {
    virtual ~ISecondFixedUpdatable() = default;
    virtual void OnSystemSecondFixedUpdate(float deltaTime) = 0;
};

class UpdateSystem {
public:
    template <class T> using Set = engine::FlatSet<T>;

    static void StartUpdate(IUpdatable* e);
    static void StopUpdate(IUpdatable* e);
    static void StartLateUpdate(ILateUpdatable* e);
    static void StopLateUpdate(ILateUpdatable* e);
    static void StartFixedUpdate(IFixedUpdatable* e);
    static void StopFixedUpdate(IFixedUpdatable* e);
    static void StartSecondFixedUpdate(ISecondFixedUpdatable* e);
    static void StopSecondFixedUpdate(ISecondFixedUpdatable* e);

    static float TimeScale();
    static void SetTimeScale(float scale);

    // Starts the frame, fixed and late routines on the dispatcher; once per process (again after
    // the dispatcher was reset).
    static void Init();
    static bool IsInitialized();

    // One pass of each loop (the routines call these; tests may too).
    static void UpdatePass();
    static void LateUpdatePass();
    static void FixedUpdatePass();

    static const Set<IUpdatable>& Updatables();
    static const Set<ILateUpdatable>& LateUpdatables();
    static const Set<IFixedUpdatable>& FixedUpdatables();
    static const Set<ISecondFixedUpdatable>& SecondFixedUpdatables();
    // Forgets every element and buffer (between tests).
    static void ResetForTests();
};

} // namespace game
