/*
 * Switches the camera's field of view on the game-started and game-over signals, and publishes the
 * camera and its transform through static references. The component that woke last is the one
 * published. Until the first signal the camera keeps its own field of view.
 */
#include "game/presentation/UICamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/records/Hub.h"

namespace game {

void UICamera::Awake() {
    _camera = GetComponent<engine::Camera>();
    _cameraTrm = &transform();
    _cameraRef = _camera;
    _cameraTrmRef = _cameraTrm;
    Bind(Hub::GameStarted.Subscribe([this](const engine::Unit&) { SetGameFOV(); }));
    Bind(Hub::GameOver.Subscribe([this](const GameOverData&) { SetMainMenuFOV(); }));
}

void UICamera::SetGameFOV() {
    if (engine::Camera* camera = _camera.Get()) camera->fieldOfView = _inGameFov;
}

void UICamera::SetMainMenuFOV() {
    if (engine::Camera* camera = _camera.Get()) camera->fieldOfView = _mainMenuFov;
}

} // namespace game
