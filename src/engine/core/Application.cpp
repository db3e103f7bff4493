/*
 * Keeps the application's state flags and passes focus, pause and quit reports on. Focus and pause
 * first update their flag, then reach the active scene, if there is one, and last the listeners;
 * quit goes to listeners alone. The three kinds of listener share one list and one id counter, so
 * an id is enough to remove one.
 */
#include "engine/core/Application.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {
namespace {
struct Listener {
    int id;
    int kind; // 0 focus, 1 pause, 2 quit
    std::function<void(bool)> onBool;
    std::function<void()> onQuit;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> l;
    return l;
}
int g_nextId = 1;

void Notify(int kind, bool value) {
    // Callbacks run from a copy, so one may add or remove listeners mid-walk; the change counts
    // from the next notification.
    auto copy = Listeners();
    for (auto& l : copy)
        if (l.kind == kind && l.onBool) l.onBool(value);
}
} // namespace

void Application::SetQualityLevel(int level, bool) {
    _qualityLevel = level < 0 ? 0 : level;
    // Rises even when the level stays the same.
    ++_qualityChanges;
}

void Application::NotifyFocus(bool focused) {
    isFocused = focused;
    if (Scene* s = Scene::Active()) s->BroadcastApplicationFocus(focused);
    Notify(0, focused);
}

void Application::NotifyPause(bool paused) {
    isPaused = paused;
    if (Scene* s = Scene::Active()) s->BroadcastApplicationPause(paused);
    Notify(1, paused);
}

void Application::Quit() {
    if (quitRequested) return;
    // Set before the callbacks, so a listener that calls Quit again returns at once.
    quitRequested = true;
    auto copy = Listeners();
    for (auto& l : copy)
        if (l.kind == 2 && l.onQuit) l.onQuit();
}

int Application::AddFocusListener(BoolListener l) {
    Listeners().push_back({g_nextId, 0, std::move(l), {}});
    return g_nextId++;
}
int Application::AddPauseListener(BoolListener l) {
    Listeners().push_back({g_nextId, 1, std::move(l), {}});
    return g_nextId++;
}
int Application::AddQuitListener(std::function<void()> l) {
    Listeners().push_back({g_nextId, 2, {}, std::move(l)});
    return g_nextId++;
}
void Application::RemoveListener(int id) {
    auto& l = Listeners();
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& e) { return e.id == id; }), l.end());
}

void Application::ResetForTests() {
    targetFrameRate = -1;
    vSyncCount = 1;
    multiTouchEnabled = true;
    isFocused = true;
    isPaused = false;
    quitRequested = false;
    _qualityLevel = 1;
    _qualityChanges = 0;
}

} // namespace engine
