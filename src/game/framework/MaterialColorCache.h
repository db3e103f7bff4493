#pragma once
// Text materials shared per (font, colour): every label of one font coloured alike uses one
// material, made once as a copy of the label's own and never released.
#include <memory>
#include <unordered_map>

#include "engine/math/Math.h"

namespace engine {
class Material;
class TextMesh;
class Font;
} // namespace engine

namespace game {

class MaterialColorCache {
public:
    // Outline and underlay colour set to `color`.
    static void SetUnderlayOutlineColor(engine::TextMesh& label, const engine::Color& color);
    // Only the underlay colour.
    static void SetUnderlayColor(engine::TextMesh& label, const engine::Color& color);
    static std::shared_ptr<engine::Material> GetUnderlayOutlineInstance(const engine::Color& color,
                                                                        engine::TextMesh& label);
    static std::size_t MaterialCount();

private:
    struct ColorKey {
        std::size_t operator()(const engine::Color& c) const;
    };
    using ColorMap = std::unordered_map<engine::Color, std::shared_ptr<engine::Material>, ColorKey>;
    using FontMap = std::unordered_map<const engine::Font*, ColorMap>;
    static std::shared_ptr<engine::Material> Find(FontMap& lookup, const engine::Color& color,
                                                  engine::TextMesh& label, bool outline);
    static inline FontMap UnderlayOutlineLookup;
    static inline FontMap UnderlayLookup;
};

} // namespace game
