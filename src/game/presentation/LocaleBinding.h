#pragma once
// One bound text element: the key it shows, how the key is turned into text, and its culture
// subscription. The element is written only while its object is alive.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Object.h"

namespace game {

class ILocalizedText;

struct LocaleBinding {
    enum class Mode { Single, Format, MultiKey };

    std::uint64_t Id = 0;
    std::string Key;
    ILocalizedText* Text = nullptr;
    engine::Ref<engine::Object> TextObject;
    Mode BindingMode = Mode::Single;
    bool LocalizeParams = false;
    std::vector<std::string> MultiKeys;
    char KeySeparator = '|';
    bool CheckIfEmpty = false;
    engine::Disposable CultureSubscription;

    bool IsAlive() const { return Text && TextObject; }
};

} // namespace game
