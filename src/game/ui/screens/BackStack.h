#pragma once
// What Escape (a phone's back) closes, newest first: popups and screens that open over the menu push
// their closing here while they are up. With nothing pushed, Escape in the menu asks to quit; in a
// match it pauses (PauseSystem).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Disposable.h"

namespace game {

class BackStack {
public:
    // `back` closes what was opened, `name` says what it is (session scripts print it with each
    // shot); the returned handle takes it off again (dispose it on close).
    static engine::Disposable Push(std::string name, std::function<void()> back);
    // Runs the newest entry; false when there is none.
    static bool GoBack();
    static bool Empty() { return _entries.empty(); }
    // What is open, oldest first.
    static std::vector<std::string> Names();
    static void Reset() { _entries.clear(); }

private:
    struct Entry {
        int id;
        std::string name;
        std::function<void()> back;
    };
    static inline std::vector<Entry> _entries;
    static inline int _nextId = 0;
};

} // namespace game
