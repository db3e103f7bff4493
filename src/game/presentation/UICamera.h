#pragma once
// The camera that draws the screens' 3D elements. It publishes itself for global access (the HUD's
// level-up markers read it) and switches its field of view between the match and the menus.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace game {

class UICamera : public engine::Component {
public:
    explicit UICamera(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    float _inGameFov = 36;
    float _mainMenuFov = 60;

    static engine::Camera* Camera() { return _cameraRef.Get(); }
    static engine::Transform* CameraTrm() { return _cameraTrmRef.Get(); }

    void SetGameFOV();
    void SetMainMenuFOV();

    void Awake() override;

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> _cameraTrm;
    static inline engine::Ref<engine::Camera> _cameraRef;
    static inline engine::Ref<engine::Transform> _cameraTrmRef;
};

} // namespace game
