/*
 * Turns a tree's value into layer bits. FromJson chooses by the kind of value: text is split at
 * spaces, a list is taken entry by entry, and an unsigned number is used as the bits themselves.
 * Each name goes through MaskOf, and the results are combined, so order and repeats make no
 * difference.
 */
#include "game/opponents/LayerMask.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Layers.h"
#include "game/records/GameLayers.h"

namespace game {

namespace {

std::uint32_t MaskOf(std::string_view name) {
    int layer = engine::Layers::NameToLayer(name);
    if (layer < 0) {
        // The game's layers may not be named yet when the first tree loads.
        GameLayers::Define();
        layer = engine::Layers::NameToLayer(name);
    }
    if (layer < 0)
        throw std::invalid_argument("unknown layer \"" + engine::BoundedJson::Excerpt(name) + "\"");
    return engine::Layers::Mask(layer);
}

} // namespace

LayerMask LayerMask::FromNames(std::string_view names) {
    LayerMask mask;
    std::size_t i = 0;
    // Runs of spaces and spaces at either end yield no name, so they never reach MaskOf, which
    // would throw.
    while (i < names.size()) {
        while (i < names.size() && names[i] == ' ') ++i;
        std::size_t end = i;
        while (end < names.size() && names[end] != ' ') ++end;
        if (end > i) mask.bits |= MaskOf(names.substr(i, end - i));
        i = end;
    }
    return mask;
}

LayerMask LayerMask::FromJson(const nlohmann::json& value) {
    if (value.is_string()) return FromNames(value.get_ref<const std::string&>());
    // A negative or fractional number is not unsigned and ends at the throw below.
    if (value.is_number_unsigned()) return {value.get<std::uint32_t>()};
    if (value.is_array()) {
        LayerMask mask;
        for (const auto& name : value) {
            if (!name.is_string()) throw std::invalid_argument("a list of layer names holds only names");
            mask.bits |= MaskOf(name.get_ref<const std::string&>());
        }
        return mask;
    }
    throw std::invalid_argument("layer names separated by spaces, a list of names or a number");
}

} // namespace game
