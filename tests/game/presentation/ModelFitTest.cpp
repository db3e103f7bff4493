// The harvester's authored radii against the models that show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/HarvesterTemplate.h"
#include "game/content/ProcessState.h"
#include "game/content/SkinModels.h"

using namespace game;

namespace {
// How far the model reaches from its origin over the ground: to the side, ahead, behind.
struct Reach {
    float side = 0, ahead = 0, behind = 0;
};
Reach Measure(engine::GameObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    Reach r;
    for (engine::MeshRenderer* renderer : renderers) {
        if (!renderer->mesh()) continue;
        const engine::Bounds b = renderer->mesh()->bounds();
        for (int i = 0; i < 8; ++i) {
            const engine::Vector3 corner =
                b.center + engine::Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * b.extents;
            const engine::Vector3 p =
                root.transform().InverseTransformPoint(renderer->transform().TransformPoint(corner));
            r.side = std::max(r.side, std::fabs(p.x));
            r.ahead = std::max(r.ahead, p.z);
            r.behind = std::max(r.behind, -p.z);
        }
    }
    return r;
}
} // namespace

// The field keeps a harvester's centre BodyRadius from its walls: the radius must reach the model's
// nose and sides (the level-one reel included), or the nose drives into the hedge, and not much
// beyond them, or the harvester stops short of the crops along the walls.
TEST(ModelFitTest, TheBodyRadiusReachesEveryHarvesterModelsNoseAndSides) {
    ProcessState::ResetForScene();
    const float radius = HarvesterTemplate::Load().BodyRadius;
    engine::Scene scene("ModelFit");
    engine::Scene::SetActive(&scene);
    float reach = 0;
    for (std::string_view style : SkinModels::Styles()) {
        auto& root = scene.CreateGameObject(std::string(style));
        SkinModels::Build(root, style);
        const Reach r = Measure(root);
        reach = std::max({reach, r.side, r.ahead});
    }
    EXPECT_GT(reach, 1.2f) << "a harvester is about 3 m wide";
    EXPECT_GE(radius, reach - 0.05f);
    EXPECT_LE(radius, reach + 0.3f);
    engine::Scene::SetActive(nullptr);
}
