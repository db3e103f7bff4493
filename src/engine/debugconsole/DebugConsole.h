#pragma once
// The debug console: a Dear ImGui overlay over the window's last camera that shows an options
// object (OptionsObject.h) by category and calls its setters and actions. Hidden until its key
// (F1 or the backquote) is pressed. Only a window has one; a headless run never creates it.
//
// In the frame: the window's events reach ImGui as they are pumped (a key press goes no further
// while a console field has the keyboard); at the pump stage, right after Input::BeginFrame, the
// console builds its frame from the engine's pointer (mouse or first finger) and claims a press that
// lands on it, so the press does not steer; the property changes and actions of the frame run after
// the frame is built; the overlay pass draws it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/debugconsole/OptionsObject.h"

namespace engine {

class Window;

class DebugConsole {
public:
    // Needs the window's GL context current. Nullptr and `error` when ImGui's backends do not start.
    // One console at a time.
    static std::unique_ptr<DebugConsole> Create(Window& window, std::string& error);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // Asked every frame for the page to show (it may come and go with a scene); null shows none.
    std::function<OptionsObject*()> source;

    // False: shown only, the pointer passes through to the game (an autopilot that steers by it).
    bool interactive = true;

    bool visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }
    // Draw calls of the last drawn frame.
    int lastDrawCalls() const { return _lastDrawCalls; }

private:
    DebugConsole() = default;
    void BuildFrame();
    void DrawOptions(OptionsObject& options);
    bool OnEvent(const void* sdlEvent);

    Window* _window = nullptr;
    bool _visible = false;
    bool _frameBuilt = false;
    int _lastDrawCalls = 0;
    int _pumpSystem = 0;
    int _pass = 0;
    float _fontSize = 16;
    // What the frame's widgets asked for, run once the frame is built.
    std::vector<std::function<void()>> _pending;
};

} // namespace engine
