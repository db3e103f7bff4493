/*
 * Formats signal payloads as short JSON-style text for the trace hook, with one overload per
 * payload type and fixed decimals for floats.
 */
#include "game/framework/TraceSummary.h"

#include <fmt/format.h>

namespace game {

std::string TraceSummary(bool v) {
    return v ? "true" : "false";
}
std::string TraceSummary(int v) {
    return std::to_string(v);
}
std::string TraceSummary(float v) {
    return fmt::format("{:.3f}", v);
}
std::string TraceSummary(const engine::Vector2& v) {
    return fmt::format("[{:.2f},{:.2f}]", v.x, v.y);
}
std::string TraceSummary(const engine::Vector3& v) {
    return fmt::format("[{:.2f},{:.2f},{:.2f}]", v.x, v.y, v.z);
}
// Summarises the map instead of listing it: two plants with counts 3 and 4 give
// {"kinds":2,"trucks":7}.
std::string TraceSummary(const PlantCountMap* m) {
    if (!m) return "null";
    int total = 0;
    for (auto& [plant, count] : *m) total += count;
    return fmt::format("{{\"kinds\":{},\"trucks\":{}}}", m->size(), total);
}

} // namespace game
