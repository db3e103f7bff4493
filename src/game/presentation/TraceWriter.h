#pragma once
// Writes one JSON line per hub signal fired and per state change:
// {"frame": F, "t": game seconds, "name": "...", "payload": ...}. A whole match can then be checked
// from outside, and the same seed gives the same bytes.
#include <cstdio>
#include <string>
#include <string_view>

namespace game {

class TraceWriter {
public:
    // Starts tracing to `path`; false (with a message in `error`) when the file cannot be opened.
    bool Open(const std::string& path, std::string& error);
    void Close();
    ~TraceWriter() { Close(); }

    void Write(std::string_view name, std::string_view payloadJson);
    bool IsOpen() const { return _file != nullptr; }

private:
    static void OnSignal(std::string_view name, const std::string& payload);
    static inline TraceWriter* _active = nullptr;
    std::FILE* _file = nullptr;
};

} // namespace game
