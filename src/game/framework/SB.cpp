#include "game/framework/SB.h"

namespace game {

std::string& SB::Builder() {
    static std::string builder;
    return builder;
}

std::string SB::ToStringClear() {
    // A copy rather than a move, so the shared buffer keeps its capacity.
    std::string text = Builder();
    Builder().clear();
    return text;
}

} // namespace game
