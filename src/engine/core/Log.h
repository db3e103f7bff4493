#pragma once
// The engine log. Game code writes "TypeName:: message"; the game switches the log off in a
// shipped run, and --verbose forces it back on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void SetEnabled(bool enabled);
    static bool Enabled();
    // While forced on, SetEnabled(false) is ignored (the --verbose switch).
    static void SetForcedOn(bool forced);
    // Writes to stderr through spdlog; off by default in tests so their output stays readable.
    static void SetConsoleSink(bool on);

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    template <class... A> static void Infof(fmt::format_string<A...> f, A&&... a) {
        if (Enabled()) Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Warningf(fmt::format_string<A...> f, A&&... a) {
        if (Enabled()) Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Errorf(fmt::format_string<A...> f, A&&... a) {
        if (Enabled()) Error(fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Listeners see every message that passes the on/off switch (tests count lines with them).
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects log lines while alive; a test fixture's convenience.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    int _id;
    bool _wasEnabled;
    std::vector<Line> _lines;
};

} // namespace engine
