#include "game/records/GameConfigManage.h"

namespace game {

GameConfigManage::GameConfigManage(engine::GameObject& owner) : Component(owner) {}

// Assigned rather than copy-constructed: a copy would not become the current record.
GameConfigManage::GameConfigManage(engine::GameObject& owner, const GameConfig& authored) : Component(owner) {
    config = authored;
}

} // namespace game
