#include "game/ui/screens/BackStack.h"

#include <algorithm>

namespace game {

engine::Disposable BackStack::Push(std::string name, std::function<void()> back) {
    const int id = ++_nextId;
    _entries.push_back({id, std::move(name), std::move(back)});
    return engine::Disposable([id] { std::erase_if(_entries, [id](const Entry& e) { return e.id == id; }); });
}

bool BackStack::GoBack() {
    if (_entries.empty()) return false;
    // The action usually takes its own entry off; take it off first anyway, so an action that
    // forgets cannot leave Escape stuck on it.
    std::function<void()> back = std::move(_entries.back().back);
    _entries.pop_back();
    if (back) back();
    return true;
}

std::vector<std::string> BackStack::Names() {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const Entry& e : _entries) names.push_back(e.name);
    return names;
}

} // namespace game
