#pragma once
// The 3D pieces of the in-match overlays, made in code: the flat direction arrow laid on the
// ground in front of the player's harvester, and the world-space level-up marker's template.
#include <memory>

#include "engine/core/Prefab.h"
#include "engine/render/Mesh.h"

namespace game {

class OverlayModels {
public:
    static constexpr const char* kLevelUpMarker = "LevelUpMarker";

    // Points along +Z, lies in the ground plane a little ahead of the origin.
    static std::shared_ptr<engine::Mesh> DirectionArrow();
    // Registered once per template registry; a LevelUpItem with its text.
    static const engine::Prefab& LevelUpMarker();
};

} // namespace game
