#pragma once
// Shows a level-up marker in front of every harvester the camera can see when its level rises. The
// camera's view is tested at that moment, with the sphere the visibility system uses: the system's
// own answer is a frame old, and nobody refreshes it between the frames an offscreen capture skips.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class Camera;
}

namespace game {

class HarvesterMachine;
class LevelUpItem;

class LevelUpPanel : public engine::Component {
public:
    explicit LevelUpPanel(engine::GameObject& owner) : engine::Component(owner) {}

    // [authored]
    float _forwardDistanceOffset = 1;
    engine::Ref<const engine::Prefab> _levelUpTemplate;
    // The game camera; found in the scene at the first level-up of a match when unset.
    engine::Ref<engine::Camera> _camera;

    // The marker shown, or null (not visible, no pool).
    LevelUpItem* OnPlayerLevelUp(HarvesterMachine* harvester);

    void Awake() override;

private:
    bool Sees(const HarvesterMachine& harvester);
    bool _cameraSearched = false;
};

} // namespace game
