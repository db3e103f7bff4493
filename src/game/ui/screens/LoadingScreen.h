#pragma once
// The loading overlay: shown while a match's field is built, hidden when play begins.
#include "game/ui/screens/WindowUI.h"

namespace game {

class LoadingScreen : public WindowUI {
public:
    using WindowUI::WindowUI;
    EScreenType ScreenType() const override { return EScreenType::LoadingScreen; }
};

} // namespace game
