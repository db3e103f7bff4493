#pragma once
// Monetization settings: key-value entries and the bonus-plant percentages on offer.
#include <vector>

#include "game/records/SettingsRemoteAdapter.h"

namespace game {

class MonetizationSettings : public SettingsRemoteAdapter {
public:
    std::string_view TypeName() const override { return "MonetizationSettings"; }

    const std::vector<float>& BonusPlantPercentages() const { return _bonusPlantPercentages; }

private:
    friend class SettingsLoader;
    std::vector<float> _bonusPlantPercentages{0.15f, 0.2f, 0.25f};
};

} // namespace game
