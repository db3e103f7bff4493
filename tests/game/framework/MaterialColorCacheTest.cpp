/*
 * Checks that labels given the same colour share one cached material, while another colour or
 * another kind of effect gets its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "game/framework/MaterialColorCache.h"
#include "game/framework/ShaderConst.h"

using namespace game;

TEST(MaterialColorCacheTest, LabelsOfOneFontAndColourShareOneMaterial) {
    engine::Scene scene;
    auto& a = scene.CreateGameObject("a").AddComponent<engine::TextMesh>();
    auto& b = scene.CreateGameObject("b").AddComponent<engine::TextMesh>();
    auto& c = scene.CreateGameObject("c").AddComponent<engine::TextMesh>();
    const engine::Color gold{1, 0.8f, 0.1f, 1}, blue{0.1f, 0.3f, 1, 1};
    // The cache is static and may already hold materials, so the test measures growth from here
    // instead of an absolute count.
    std::size_t before = MaterialColorCache::MaterialCount();
    MaterialColorCache::SetUnderlayOutlineColor(a, gold);
    MaterialColorCache::SetUnderlayOutlineColor(b, gold);
    MaterialColorCache::SetUnderlayOutlineColor(c, blue);
    EXPECT_EQ(a.material(), b.material());
    EXPECT_NE(a.material(), c.material());
    // Three labels but two colours, gold and blue, so two new materials.
    EXPECT_EQ(MaterialColorCache::MaterialCount(), before + 2);
    EXPECT_EQ(a.material()->GetColor(engine::ShaderIds::OutlineColor()), gold);
    EXPECT_EQ(c.material()->GetColor(ShaderConst::UnderlayColor()), blue);
    MaterialColorCache::SetUnderlayColor(a, gold); // the underlay-only cache is its own
    EXPECT_NE(a.material(), b.material());
}
