#pragma once
// Swaps one material of a renderer for a fallback on the oldest Mali graphics processors (names
// beginning "Mali-4"), whose drivers draw some of the game's materials wrongly.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace game {

class GPUMaterialChanger : public engine::Component {
public:
    explicit GPUMaterialChanger(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    int _matIndex = 0;
    std::shared_ptr<engine::Material> _newMat;
    engine::Ref<engine::MeshRenderer> _rend;

    // Once, before the first scene, with the graphics device's name.
    static void CheckMali(std::string_view graphicsDeviceName);
    static bool IsMali() { return _isMali; }
    void CheckMaterialChange();

    void Awake() override;

private:
    static inline bool _isMali = false;
};

} // namespace game
