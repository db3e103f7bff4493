#pragma once
// Puts one property block on a list of renderers. The engine keeps a renderer's overrides per
// renderer, not per material slot, so one copy covers every slot.
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class MaterialPropertyBlock;
class MeshRenderer;
} // namespace engine

namespace game {

class MaterialBlockLookup {
public:
    static void SetMatPropBlock(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                                const engine::MaterialPropertyBlock& block);
    static void SetMatPropBlock(const std::vector<engine::MeshRenderer*>& renderers,
                                const engine::MaterialPropertyBlock& block);
};

} // namespace game
