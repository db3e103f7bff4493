#pragma once
// A preview a screen shows and hides: a root view switched on and off.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Preview : public engine::Component {
public:
    explicit Preview(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::GameObject> _root;

    bool IsActive() const { return _isActive; }

    void Awake() override { Init(); }
    void Start() override { Show(); }
    virtual void Init() {}
    virtual void Show();
    virtual void Hide();

private:
    bool _isActive = false;
};

} // namespace game
