#pragma once
// The plate that shows a skin group's boost: its percentage and its sentence, tinted with a colour
// (the skin screen's own, or on the main menu the new skin's).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Graphic;
class Text;
} // namespace engine

namespace game {

class SkinGroup;

class BoostDescriptionPlate : public engine::Component {
public:
    explicit BoostDescriptionPlate(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::Text> _percentageText;
    // Bound to the boost's sentence by key (a LocalizedText beside it is added when missing).
    engine::Ref<engine::Text> _descriptionText;
    std::vector<engine::Ref<engine::Graphic>> _setColorTo;
    engine::Ref<engine::GameObject> _root;

    bool IsActive() const;
    void SetActive(bool state);
    // Shown exactly when the group has a boost; then its percentage, its sentence and `color`.
    void Setup(const SkinGroup& group, engine::Color color);

    // "3%" for 0.03: the whole percent, truncated toward zero.
    static std::string PercentageText(float percentage);
};

} // namespace game
