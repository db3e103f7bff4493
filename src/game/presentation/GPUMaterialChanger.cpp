/*
 * Replaces one entry of a renderer's material list at Awake, provided CheckMali has already
 * recognised the device; objects woken earlier keep their materials.
 */
#include "game/presentation/GPUMaterialChanger.h"

#include <vector>

#include "engine/render/MeshRenderer.h"

namespace game {

void GPUMaterialChanger::CheckMali(std::string_view graphicsDeviceName) {
    // substr copes with names under six characters, which simply fail to match. "Mali-400"
    // matches, "Mali-G71" does not.
    _isMali = graphicsDeviceName.substr(0, 6) == "Mali-4";
}

void GPUMaterialChanger::Awake() {
    CheckMaterialChange();
}

void GPUMaterialChanger::CheckMaterialChange() {
    if (!_isMali) return;
    engine::MeshRenderer* renderer = _rend.Get();
    if (!renderer || _matIndex < 0) return;
    std::vector<std::shared_ptr<engine::Material>> materials = renderer->materials();
    if (static_cast<std::size_t>(_matIndex) >= materials.size()) return;
    materials[static_cast<std::size_t>(_matIndex)] = _newMat;
    renderer->SetMaterials(std::move(materials));
}

} // namespace game
