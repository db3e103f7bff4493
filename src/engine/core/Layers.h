#pragma once
// Named layers (0..31) and masks of them, for physics queries.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Count = 32;
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // Names a layer; returns its index (the first free one when `layer` is -1).
    static int Define(std::string_view name, int layer = -1);
    static std::uint32_t Mask(int layer) { return layer >= 0 && layer < Count ? 1u << layer : 0u; }
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t All = 0xFFFFFFFFu;
};

} // namespace engine
