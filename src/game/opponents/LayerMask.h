#pragma once
// A set of physics layers as a behaviour tree writes it: layer names separated by spaces
// ("Wall Obstacle Truck"), a list of names, or the raw bits.
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct LayerMask {
    std::uint32_t bits = 0;

    // Throws std::invalid_argument naming an unknown layer or a value of another kind.
    static LayerMask FromJson(const nlohmann::json& value);
    static LayerMask FromNames(std::string_view names);
};

} // namespace game
