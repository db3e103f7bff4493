#include "game/content/OverlayModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "game/content/ModelKit.h"
#include "game/field/TemplateRegistry.h"
#include "game/ui/levelup/LevelUpItem.h"

namespace game {

namespace {
// A slab with the outline `points` (counter-clockwise seen from above, a convex fan from the
// first point) as its top at `height`.
void Slab(engine::MeshBuilder& b, const std::vector<engine::Vector2>& points, float height, engine::Color top,
          engine::Color side) {
    engine::Vector2 c(0);
    for (auto p : points) c += p;
    c /= static_cast<float>(points.size());
    const engine::Vector3 below(c.x, -10, c.y), inside(c.x, height * 0.5f, c.y);
    b.SetColor(top);
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        b.Triangle({points[0].x, height, points[0].y}, {points[i].x, height, points[i].y},
                   {points[i + 1].x, height, points[i + 1].y}, below);
    b.SetColor(side);
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::Vector2 p = points[i], q = points[(i + 1) % points.size()];
        b.Quad({p.x, 0, p.y}, {q.x, 0, q.y}, {q.x, height, q.y}, {p.x, height, p.y}, inside);
    }
}
} // namespace

std::shared_ptr<engine::Mesh> OverlayModels::DirectionArrow() {
    engine::MeshBuilder b;
    const engine::Color top = ModelKit::Hex("#FFFFFF"), rim = ModelKit::Hex("#C93A12");
    const engine::Color edge = ModelKit::Hex("#FF6A2B");
    // A white face in an orange border reads against every crop colour.
    Slab(b,
         {{0, 6.2f},
          {-1.55f, 4.35f},
          {-0.5f, 4.35f},
          {-0.5f, 2.7f},
          {0.5f, 2.7f},
          {0.5f, 4.35f},
          {1.55f, 4.35f}},
         0.04f, edge, rim);
    // The stem is split from the head so each piece stays a convex fan.
    Slab(b, {{-0.3f, 2.95f}, {0.3f, 2.95f}, {0.3f, 4.45f}, {-0.3f, 4.45f}}, 0.1f, top, rim);
    Slab(b, {{0, 5.85f}, {-1.15f, 4.45f}, {1.15f, 4.45f}}, 0.1f, top, rim);
    return b.Build("DirectionArrow");
}

const engine::Prefab& OverlayModels::LevelUpMarker() {
    if (const engine::Prefab* known = TemplateRegistry::Find(kLevelUpMarker)) return *known;
    return TemplateRegistry::Add(kLevelUpMarker, [](engine::GameObject& root) {
        auto& item = root.AddComponent<LevelUpItem>();
        auto& rise = root.scene().CreateGameObject("Root", &root.transform());
        auto& text = rise.AddComponent<engine::TextMesh>();
        text.SetFont(engine::Font::Default(true));
        text.SetCharacterSize(2.3f);
        text.outlineWidth = 0.34f;
        item.m_LevelText = &text;
        item.m_Root = &rise.transform();
        item.m_TextColor = ModelKit::Hex("#FFFFFF");
        item.m_OutlineColor = ModelKit::Hex("#FF5A1F");
        // The camera looks down from high above: a rise of a few metres reads as a lift.
        item._startPosOffset = {0, 1.5f, 0};
        item._endPos = {0, 6, 0};
    });
}

} // namespace game
