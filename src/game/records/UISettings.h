#pragma once
// User-interface settings: key-value entries only.
#include "game/records/SettingsRemoteAdapter.h"

namespace game {

class UISettings : public SettingsRemoteAdapter {
public:
    std::string_view TypeName() const override { return "UISettings"; }
};

} // namespace game
