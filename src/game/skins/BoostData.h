#pragma once
// A skin group's boost: a sentence and a percentage the screens show. Presentation only; no rule of
// the match reads it.
#include <string>

#include "game/framework/DataAsset.h"

namespace game {

class BoostData : public DataAsset {
public:
    // Localisation key of the sentence.
    std::string DescriptionKey;
    // 0..1; shown as a whole-number percentage (0.03 shows as 3%).
    float Percentage = 0.03f;
};

} // namespace game
