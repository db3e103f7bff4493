/*
 * Applies one property block to each non-null renderer in a list, with one overload for engine
 * references and one for raw pointers.
 */
#include "game/framework/MaterialBlockLookup.h"

#include "engine/render/MeshRenderer.h"

namespace game {

void MaterialBlockLookup::SetMatPropBlock(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                                          const engine::MaterialPropertyBlock& block) {
    // An entry that yields null is skipped, so a list may keep empty references.
    for (const auto& r : renderers)
        if (engine::MeshRenderer* renderer = r.Get()) renderer->SetPropertyBlock(block);
}

void MaterialBlockLookup::SetMatPropBlock(const std::vector<engine::MeshRenderer*>& renderers,
                                          const engine::MaterialPropertyBlock& block) {
    for (engine::MeshRenderer* renderer : renderers)
        if (renderer) renderer->SetPropertyBlock(block);
}

} // namespace game
