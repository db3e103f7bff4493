#pragma once
// The harvester skins' models, built in code: five body styles (the ModelTemplate names of
// assets/skins/skin_groups.json), each a SkinObject with a reel per harvester level (2.5 m wide at
// level 1 to 4.5 m at level 4), spinning wheels (or hover pads), a bobbing engine and, for some, an
// accessory. Registered in the TemplateRegistry under the style's name.
//
// Colour: the body's renderers are white where the owner's colour shows and grey where it shows
// darker; tyres, glass and metal are separate renderers that keep their colours (SkinObject).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Prefab;
} // namespace engine

namespace game {

class SkinModels {
public:
    static constexpr std::string_view kClassic = "harvester_classic";
    static constexpr std::string_view kFarm = "harvester_farm";
    static constexpr std::string_view kNeon = "harvester_neon";
    static constexpr std::string_view kDesert = "harvester_desert";
    static constexpr std::string_view kWinter = "harvester_winter";
    static constexpr std::array<float, 4> kReelWidths{2.5f, 3.1f, 3.8f, 4.5f};

    static const std::vector<std::string_view>& Styles();
    // The skin object templates of every style, and their accessories. Safe to call again.
    static void RegisterAll();
    // A skin object of `style` under `root` (an unknown style gets the classic body).
    static void Build(engine::GameObject& root, std::string_view style);
    // The layer of the reels' cutting colliders: it meets plants and sheaves, nothing else.
    static int ReelLayer();
    static const std::shared_ptr<engine::Material>& DefaultMaterial();
    static const std::shared_ptr<engine::Material>& TransparentMaterial();
    // The dark look of locked skins in the previews.
    static const std::shared_ptr<engine::Material>& LockedMaterial();
};

} // namespace game
