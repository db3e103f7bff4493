#pragma once
// A small field to drive harvesters on without a level: one square enclosure of four walls and
// one block standing in it, all on the "Obstacle" layer, kept by a BoundsManager and a PlayField
// with two spawn points. No plants.
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace game {

class BoundsManager;
class PlayField;

struct TestField {
    struct Layout {
        float Size = 60; // inner side of the enclosure
        float WallThickness = 1;
        float WallHeight = 2;                // above the ground; walls also reach 1 below it
        engine::Vector2 BlockCenter{15, 15}; // x, z
        engine::Vector2 BlockSize{8, 8};
    };

    engine::GameObject* root = nullptr;
    BoundsManager* bounds = nullptr;
    PlayField* field = nullptr;
    // The ground box inside the walls, and the block's box.
    engine::Bounds inner;
    engine::Bounds block;
    // At (0, 0, -Size/4) facing +Z, and at (-Size/4, 0, 0) facing +X.
    engine::Transform* spawnA = nullptr;
    engine::Transform* spawnB = nullptr;

    static TestField Build(engine::Scene& scene, const Layout& layout);
    static TestField Build(engine::Scene& scene) { return Build(scene, Layout{}); }
};

} // namespace game
