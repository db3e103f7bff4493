#pragma once
// The skin screen as the main menu shows it: the round open button put into a slot of the menu, the
// screen itself (hidden until that button is pressed) over the menu's 1080 x 1920 column, and the
// rule that keeps the open button still while the menu is busy.
#include <functional>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class SkinScreen;

// The template of the row's cells (in the TemplateRegistry once the screen is built).
inline constexpr std::string_view kSkinScreenCellTemplate = "ui/skin_screen_cell";

// `mainMenuElementsRoot` (may be null) hides while the screen is open. `listMoving` and `plantsFlying`
// (either may be empty) tell when the menu's field list moves and when its earned plants fly home.
SkinScreen& BuildSkinScreen(engine::Scene& scene, engine::RectTransform& column,
                            engine::GameObject* mainMenuElementsRoot, engine::RectTransform& openButtonSlot,
                            std::function<bool()> listMoving, std::function<bool()> plantsFlying);

} // namespace game
