#pragma once
// The sun: a directional light shining along its transform's +Z. The brightest enabled one lights
// the scene; it renders a shadow map at quality level 1 (Application::GetQualityLevel) and none at 0.
// With the default sun and RenderSettings a face turned to both sun and sky shows about its base
// colour, so authored colours read as authored.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightShadows : std::uint8_t { None, Soft };

class Light : public Component {
public:
    explicit Light(GameObject& owner) : Component(owner) {}
    ~Light() override;

    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f; // 0 none, 1 black
    float shadowDistance = 70;   // metres from the camera that the map covers
    float shadowBias = 0.0015f;
    int shadowResolution = 2048;

    Vector3 direction() const; // the way the light travels

    void OnEnable() override;
    void OnDisable() override;
    int registrySlot = -1; // internal
};

// Scene-wide lighting and sky, owned by the RenderDevice.
struct RenderSettings {
    Color ambientSky{0.60f, 0.68f, 0.82f, 1};    // light from above on upward faces
    Color ambientGround{0.42f, 0.38f, 0.32f, 1}; // bounce light on downward faces
    float ambientIntensity = 0.75f;
    Color skyTop{0.33f, 0.60f, 0.93f, 1};
    Color skyHorizon{0.80f, 0.91f, 0.99f, 1};
    bool fog = true;
    Color fogColor{0.80f, 0.91f, 0.99f, 1};
    float fogStart = 70;
    float fogEnd = 220;
};

} // namespace engine
