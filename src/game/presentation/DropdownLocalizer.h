#pragma once
// Keeps the options of the drop-down list beside it in the current culture: one key per option,
// the caption bound to the selected option's key.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ILocalizedDropdown;

class DropdownLocalizer : public engine::Component {
public:
    explicit DropdownLocalizer(engine::GameObject& owner) : engine::Component(owner) {}

    std::vector<std::string> Keys;
    // The list to fill; without one, the first ILocalizedDropdown on this object.
    void SetDropdown(ILocalizedDropdown& dropdown);

    void Start() override;
    void SetText();

private:
    ILocalizedDropdown* _dropdown = nullptr;
    engine::Ref<engine::Object> _dropdownObject;
};

} // namespace game
