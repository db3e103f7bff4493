#pragma once
// What DropdownLocalizer needs from a drop-down list: its options, the selected one and the caption.
#include <string_view>

namespace engine {
class Object;
}

namespace game {

class ILocalizedText;

class ILocalizedDropdown {
public:
    virtual ~ILocalizedDropdown() = default;
    virtual int OptionCount() const = 0;
    virtual int SelectedIndex() const = 0;
    virtual void SetOptionText(int index, std::string_view text) = 0;
    // The caption that shows the selected option; null when the list has none.
    virtual ILocalizedText* CaptionText() = 0;
    virtual engine::Object& DropdownObject() = 0;
};

} // namespace game
