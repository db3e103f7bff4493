#pragma once
// The camera the overlays follow the field with: the game camera, which the scene makes after the
// screens, so the overlays look it up when they first need it.
namespace engine {
class Camera;
class Scene;
struct BoundingSphere;
} // namespace engine

namespace game {

class OverlayCamera {
public:
    // The camera of the scene's camera controller; null when the scene has none.
    static engine::Camera* Find(const engine::Scene& scene);
    // Whether the sphere is in the camera's view now.
    static bool Sees(const engine::Camera& camera, const engine::BoundingSphere& sphere);
};

} // namespace game
