/*
 * Gives text labels shared materials, looked up by font and then by colour in one of two static
 * maps. The setters and the getter all go through Find, which copies the label's material on a
 * miss and stores the copy for later callers.
 */
#include "game/framework/MaterialColorCache.h"

#include <functional>

#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "game/framework/ShaderConst.h"

namespace game {

std::size_t MaterialColorCache::ColorKey::operator()(const engine::Color& c) const {
    // The shifts make channel order count: without them (1,0,0,1) and (0,1,0,1) would hash alike.
    std::hash<float> h;
    return h(c.r) ^ (h(c.g) << 1) ^ (h(c.b) << 2) ^ (h(c.a) << 3);
}

std::shared_ptr<engine::Material> MaterialColorCache::Find(FontMap& lookup, const engine::Color& color,
                                                           engine::TextMesh& label, bool outline) {
    ColorMap& colors = lookup[label.font().get()];
    auto it = colors.find(color);
    if (it == colors.end()) {
        auto copy = std::make_shared<engine::Material>(*label.material());
        it = colors.emplace(color, std::move(copy)).first;
    }
    const auto& m = it->second;
    // Underlay-only materials keep the outline copied from the first label, so the two kinds need
    // separate maps.
    if (outline) m->SetColor(engine::ShaderIds::OutlineColor(), color);
    m->SetColor(ShaderConst::UnderlayColor(), color);
    return m;
}

void MaterialColorCache::SetUnderlayOutlineColor(engine::TextMesh& label, const engine::Color& color) {
    label.SetSharedMaterial(Find(UnderlayOutlineLookup, color, label, true));
}

void MaterialColorCache::SetUnderlayColor(engine::TextMesh& label, const engine::Color& color) {
    label.SetSharedMaterial(Find(UnderlayLookup, color, label, false));
}

std::shared_ptr<engine::Material> MaterialColorCache::GetUnderlayOutlineInstance(const engine::Color& color,
                                                                                 engine::TextMesh& label) {
    return Find(UnderlayOutlineLookup, color, label, true);
}

// A font and colour present in both maps counts as two.
std::size_t MaterialColorCache::MaterialCount() {
    std::size_t n = 0;
    for (auto* lookup : {&UnderlayOutlineLookup, &UnderlayLookup})
        for (auto& [font, colors] : *lookup) n += colors.size();
    return n;
}

} // namespace game
