/*
 * Sends each message that passes the on/off switch to a spdlog stderr logger, if the console is
 * on, and then to the listeners in the order they were added. All of it shares one LogState with
 * static lifetime. LogCapture is a listener tied to an object's lifetime that stores copies of the
 * lines for counting and searching.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {
struct LogState {
    bool enabled = true;
    bool forcedOn = false;
    bool console = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
    std::shared_ptr<spdlog::logger> sink;
};
LogState& State() {
    static LogState s;
    return s;
}
} // namespace

void Log::SetEnabled(bool enabled) {
    if (!enabled && State().forcedOn) return;
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}
void Log::SetForcedOn(bool forced) {
    State().forcedOn = forced;
    // Forcing on also switches the log on at once; lifting the force leaves it as it is.
    if (forced) State().enabled = true;
}
void Log::SetConsoleSink(bool on) {
    State().console = on;
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    if (!s.enabled) return;
    if (s.console) {
        // Created on the first console message, so a run with the console off does not register
        // the logger.
        if (!s.sink) {
            s.sink = spdlog::stderr_color_st("cropline");
            s.sink->set_pattern("[%l] %v");
        }
        switch (level) {
        case LogLevel::Info:
            s.sink->info(message);
            break;
        case LogLevel::Warning:
            s.sink->warn(message);
            break;
        case LogLevel::Error:
            s.sink->error(message);
            break;
        }
    }
    for (auto& [id, listener] : s.listeners) listener(level, message);
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    // Ids count up and are not reused, so removing an old id again cannot hit a newer listener.
    return s.nextId++;
}
void Log::RemoveListener(int id) {
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& e) { return e.first == id; }), l.end());
}

LogCapture::LogCapture() : _wasEnabled(Log::Enabled()) {
    Log::SetEnabled(true);
    // The callback holds `this`, which is why the destructor must remove it.
    _id = Log::AddListener([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}
LogCapture::~LogCapture() {
    Log::RemoveListener(_id);
    // Restoring "off" has no effect if the log was forced on in the meantime.
    Log::SetEnabled(_wasEnabled);
}
int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](auto& l) { return l.level == level; }));
}
bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](auto& l) { return l.text.find(fragment) != std::string::npos; });
}

} // namespace engine
