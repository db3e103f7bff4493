#pragma once
// The scene's holder of the tuning record. Its `config` is constructed with the component, so it
// becomes GameConfig::Instance() for as long as the component lives.
#include "engine/core/Component.h"
#include "game/records/GameConfig.h"

namespace game {

class GameConfigManage : public engine::Component {
public:
    explicit GameConfigManage(engine::GameObject& owner);
    // Takes the authored values; `config` is still this component's own record, and so the current one.
    GameConfigManage(engine::GameObject& owner, const GameConfig& authored);

    GameConfig config;
};

} // namespace game
