/*
 * Finds the game camera through the scene's camera controller and tests spheres against its view.
 */
#include "game/ui/osd/OverlayCamera.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "game/presentation/CameraController.h"

namespace game {

engine::Camera* OverlayCamera::Find(const engine::Scene& scene) {
    auto* controller = CameraController::InScene(scene);
    return controller ? controller->GetComponent<engine::Camera>() : nullptr;
}

bool OverlayCamera::Sees(const engine::Camera& camera, const engine::BoundingSphere& sphere) {
    // The frustum is computed on each call from the camera's current state and aspect, so the
    // answer holds for this moment only.
    return camera.CalculateFrustum(camera.aspect()).Intersects(sphere);
}

} // namespace game
