/*
 * Fills a drop-down's options and caption from a list of keys, at start and again on each culture
 * change. The drop-down comes from SetDropdown or is looked up at start, and SetText does nothing
 * while there is none.
 */
#include "game/presentation/DropdownLocalizer.h"

#include <algorithm>

#include "game/presentation/CultureManager.h"
#include "game/presentation/ILocalizedDropdown.h"
#include "game/presentation/ILocalizedText.h"
#include "game/presentation/Locale.h"
#include "game/presentation/LocaleExt.h"

namespace game {

void DropdownLocalizer::SetDropdown(ILocalizedDropdown& dropdown) {
    _dropdown = &dropdown;
    _dropdownObject = &dropdown.DropdownObject();
}

void DropdownLocalizer::Start() {
    if (!_dropdownObject) {
        _dropdown = GetComponent<ILocalizedDropdown>();
        if (_dropdown) _dropdownObject = &_dropdown->DropdownObject();
    }
    Bind(CultureManager::CultureChanged().Subscribe([this](const std::string&) { SetText(); }));
    SetText();
}

void DropdownLocalizer::SetText() {
    // Tests the object reference because the raw interface pointer cannot tell by itself that its
    // object is gone.
    if (!_dropdownObject) return;
    const int keys = static_cast<int>(Keys.size());
    const int selected = _dropdown->SelectedIndex();
    // With no selection, or no key for it, the caption is left alone.
    if (ILocalizedText* caption = _dropdown->CaptionText(); caption && selected >= 0 && selected < keys)
        LocaleExt::Bind(*caption, Keys[static_cast<std::size_t>(selected)]);
    // Surplus options keep their text and surplus keys go unused: 5 options with 3 keys fill
    // options 0 to 2.
    const int count = std::min(_dropdown->OptionCount(), keys);
    for (int i = 0; i < count; ++i)
        _dropdown->SetOptionText(i, Locale::GetValue(Keys[static_cast<std::size_t>(i)]));
}

} // namespace game
