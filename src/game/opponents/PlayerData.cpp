/*
 * Writes a player list as a JSON-style array for traces, one object per non-null entry, with the
 * harvested share to two decimals.
 */
#include "game/opponents/PlayerData.h"

#include <cmath>

#include <fmt/format.h>

#include "game/framework/TraceSummary.h"

namespace game {

std::string TraceSummary(const PlayerDataList* l) {
    if (!l) return "null";
    std::string out = "[";
    for (const PlayerData* p : *l) {
        if (!p) continue;
        // Tests the text, not the position, so a skipped null entry leaves no stray comma.
        if (out.size() > 1) out += ',';
        const HarvesterMachine* machine = p->Machine.Get();
        const double score = p->Score();
        out += fmt::format("{{\"index\":{},\"harvested\":", machine ? machine->PlayerIndex : 0);
        // JSON has no NaN, which Score gives without a machine.
        out += std::isnan(score) ? std::string("null") : fmt::format("{:.2f}", score);
        out += '}';
    }
    return out + "]";
}

} // namespace game
