#pragma once
// Deactivates its object as soon as it wakes: authored objects that must exist in the scene (to be
// found or pooled) but start hidden.
#include "engine/core/GameObject.h"

namespace game {

class DisableOnAwake : public engine::Component {
public:
    using engine::Component::Component;
    void Awake() override { gameObject().SetActive(false); }
};

} // namespace game
