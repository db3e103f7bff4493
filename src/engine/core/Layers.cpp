/*
 * Maps layer names to indices through one table of 32 names, built on first use. Lookups scan that
 * table, and masks turn each name into an index and then into one bit.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < Count; ++i)
        if (n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int Layers::Define(std::string_view name, int layer) {
    // A name already in the table keeps its index whatever `layer` asks for, so Define("UI", 9)
    // returns 5.
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& n = Names();
    // Searches from 8 up; with no empty slot left `layer` stays negative and the call returns -1.
    if (layer < 0)
        for (int i = 8; i < Count; ++i)
            if (n[static_cast<std::size_t>(i)].empty()) {
                layer = i;
                break;
            }
    if (layer < 0 || layer >= Count) return -1;
    n[static_cast<std::size_t>(layer)] = std::string(name);
    return layer;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t m = 0;
    // An unknown name gives -1, which Mask turns into 0, so it adds no bit.
    for (auto name : names) m |= Mask(NameToLayer(name));
    return m;
}

} // namespace engine
