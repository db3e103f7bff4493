#pragma once
// One colour gradient as a data asset: skins name one for their destruction colours, and the wreck
// tints its effects with it. Keys are evenly spaced from the first to the last colour.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/framework/DataAsset.h"

namespace game {

class ParticleGradientPreset : public DataAsset {
public:
    static constexpr const char* kMenuEntry = "Color Presets/Particle Gradient Preset";
    static constexpr const char* kFilePrefix = "pgp_";

    // A new preset holds the default gradient, white to white.
    ParticleGradientPreset() : _gradient{{1, 1, 1, 1}, {1, 1, 1, 1}} {}
    explicit ParticleGradientPreset(std::vector<engine::Color> gradient, std::string name = {})
        : DataAsset(std::move(name)), _gradient(std::move(gradient)) {}

    const std::vector<engine::Color>& Gradient() const { return _gradient; }
    // The colour at t in 0..1; white for an empty gradient.
    engine::Color Evaluate(float t) const;
    // One of the gradient's colours at random (a particle in random-colour mode), from `unit` in 0..1.
    engine::Color RandomColor(float unit) const;

    std::vector<engine::Color> _gradient;
};

} // namespace game
