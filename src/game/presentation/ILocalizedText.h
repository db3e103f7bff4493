#pragma once
// What the localisation needs from a text widget. The UI's text element (or an adapter beside it)
// implements this; TextObject is the engine object whose destruction ends the binding, so a binding
// never writes to a text that is gone.
#include <string_view>

namespace engine {
class Object;
}

namespace game {

class ILocalizedText {
public:
    virtual ~ILocalizedText() = default;
    virtual void SetText(std::string_view text) = 0;
    virtual engine::Object& TextObject() = 0;
};

} // namespace game
