/*
 * Appends trace lines to a file, fed by the signal hook and by direct calls to Write. The hook is
 * a plain function without an object, so the static `_active` names the writer that receives
 * signals; the last one opened gets them.
 */
#include "game/presentation/TraceWriter.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "game/framework/Signal.h"

namespace game {

bool TraceWriter::Open(const std::string& path, std::string& error) {
    Close();
    // Binary mode keeps the line end a single byte on every platform, and an existing file is
    // overwritten.
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = fmt::format("cannot write the trace file {}: {}", path, std::strerror(errno));
        return false;
    }
    _active = this;
    SignalTrace::SetHook(&TraceWriter::OnSignal);
    return true;
}

void TraceWriter::Close() {
    // When another writer has opened since, the hook belongs to it and must stay.
    if (_active == this) {
        SignalTrace::SetHook(nullptr);
        _active = nullptr;
    }
    if (_file) {
        std::fclose(_file);
        _file = nullptr;
    }
}

void TraceWriter::Write(std::string_view name, std::string_view payloadJson) {
    if (!_file) return;
    // Doubled braces print as single ones. The payload goes in as it stands, so it must already be
    // a complete JSON value.
    std::string line = fmt::format("{{\"frame\": {}, \"t\": {:.4f}, \"name\": \"{}\", \"payload\": {}}}\n",
                                   engine::Time::frameCount, engine::Time::time, name, payloadJson);
    std::fwrite(line.data(), 1, line.size(), _file);
}

void TraceWriter::OnSignal(std::string_view name, const std::string& payload) {
    if (_active) _active->Write(name, payload);
}

} // namespace game
