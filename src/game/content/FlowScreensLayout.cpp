#include "game/content/GameScene.h"
#include "game/content/ScreenScene.h"

namespace game {

void BuildFlowScreens(engine::Scene&, ScreenScene&, GameScene&) {}

} // namespace game
