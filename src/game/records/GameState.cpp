/*
 * Formats a game state as a quoted name and game-over data as a small JSON object.
 */
#include "game/records/GameState.h"

#include <fmt/format.h>

#include "game/framework/TraceSummary.h"

namespace game {

std::string TraceSummary(GameState s) {
    return fmt::format("\"{}\"", ToString(s));
}
std::string TraceSummary(const GameOverData& d) {
    // Doubled braces are fmt's escape for literal ones, so a timeout gives {"reason":"Timeout"}.
    return fmt::format("{{\"reason\":\"{}\"}}", ToString(d.Reason));
}

} // namespace game
