#include "game/content/GameScene.h"
#include "game/content/ScreenScene.h"

namespace game {

void BuildMatchOverlays(engine::Scene&, ScreenScene&, GameScene&) {}

} // namespace game
