#pragma once
// An optional extra on a skin object (a roof beacon, a flag, a horn...). Pooled with its skin;
// never reclaimed by the auto sweep.
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/PoolElement.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class SkinAccessory : public PoolElement {
public:
    explicit SkinAccessory(engine::GameObject& owner) : PoolElement(owner) {}

    // Authored
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;

    const std::vector<engine::Ref<engine::MeshRenderer>>& Renderers() const { return _renderers; }
};

} // namespace game
