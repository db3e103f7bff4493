#pragma once
// Binds the text element beside it to an authored key when it starts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ILocalizedText;

class TextLocalizer : public engine::Component {
public:
    explicit TextLocalizer(engine::GameObject& owner) : engine::Component(owner) {}

    std::string Key;
    // The element to fill; without one, the first ILocalizedText on this object.
    void SetText(ILocalizedText& text);

    void Start() override;

private:
    ILocalizedText* _text = nullptr;
    engine::Ref<engine::Object> _textObject;
};

} // namespace game
