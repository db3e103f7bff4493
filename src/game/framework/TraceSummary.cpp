#include "game/framework/TraceSummary.h"

#include <fmt/format.h>

#include "game/flow/GameState.h"
#include "game/harvester/HarvesterMachine.h"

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
std::string TraceSummary(GameState s) {
    return fmt::format("\"{}\"", ToString(s));
}
std::string TraceSummary(const GameOverData& d) {
    return fmt::format("{{\"reason\":\"{}\"}}", ToString(d.Reason));
}

std::string TraceSummary(HarvesterMachine* h) {
    if (!h) return "null";
    std::string name;
    for (char c : h->Name())
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) name += c;
    return fmt::format("\"{}\"", name);
}

std::string TraceSummary(const PlantCountMap* m) {
    if (!m) return "null";
    int total = 0;
    for (auto& [plant, count] : *m) total += count;
    return fmt::format("{{\"kinds\":{},\"trucks\":{}}}", m->size(), total);
}

std::string TraceSummary(const PlayerDataList* l) {
    return l ? fmt::format("{{\"players\":{}}}", l->size()) : "null";
}

} // namespace game
