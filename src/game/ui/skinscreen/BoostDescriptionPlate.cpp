/*
 * Fills the boost plate from a skin group and switches its root view on or off. Setup settles
 * visibility first and touches the texts and colours only for a group with a boost, so a hidden
 * plate keeps its former content. The authored references may be unset, and each is checked before
 * use.
 */
#include "game/ui/skinscreen/BoostDescriptionPlate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/skins/SkinGroup.h"
#include "game/ui/common/LocalizedText.h"

namespace game {

bool BoostDescriptionPlate::IsActive() const {
    const engine::GameObject* root = _root.Get();
    return root && root->activeSelf();
}

void BoostDescriptionPlate::SetActive(bool state) {
    if (engine::GameObject* root = _root.Get()) root->SetActive(state);
}

std::string BoostDescriptionPlate::PercentageText(float percentage) {
    // A hair past the product, so 0.07 (0.0699999...) reads 7, not 6.
    const double hundredths = static_cast<double>(percentage) * 100.0;
    // The nudge points away from zero and trunc then drops the fraction: 0.29f gives about
    // 28.999999, nudged to 29.0001, so "29%"; 0.299 still reads "29%".
    const double nudged = hundredths + (hundredths >= 0 ? 1e-4 : -1e-4);
    return std::to_string(static_cast<long long>(std::trunc(nudged))) + "%";
}

void BoostDescriptionPlate::Setup(const SkinGroup& group, engine::Color color) {
    // Both the flag and the boost are required, because the code after the early return
    // dereferences Boost.
    const bool shown = group.HasBoost && group.Boost;
    if (group.HasBoost && !group.Boost)
        engine::Log::Warningf("BoostDescriptionPlate:: Skin group \"{}\" has a boost flag but no boost",
                              group.Id());
    SetActive(shown);
    if (!shown) return;
    if (engine::Text* percentage = _percentageText.Get())
        percentage->SetText(PercentageText(group.Boost->Percentage));
    if (engine::Text* description = _descriptionText.Get()) {
        auto* localized = description->GetComponent<LocalizedText>();
        if (!localized) localized = &description->gameObject().AddComponent<LocalizedText>();
        localized->SetKey(group.Boost->DescriptionKey);
    }
    for (const auto& graphic : _setColorTo)
        if (engine::Graphic* g = graphic.Get()) g->SetColor(color);
}

} // namespace game
