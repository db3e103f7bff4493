#pragma once
// A full-screen window: a root view switched on and off, and hooks around showing and hiding. The
// root is switched off when the window wakes, so build a window's object inactive, give it its root,
// then activate it.
// Screens tick in the engine's Update, not in the game's update loop: joining and leaving that loop
// reorders its walk, and so the order of the match's random draws.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/screens/EScreenType.h"

namespace game {

class WindowUI : public engine::Component {
public:
    explicit WindowUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::GameObject> rootView;

    virtual EScreenType ScreenType() const = 0;
    // Activates the root; the hook runs only when it was hidden.
    virtual void Show();
    // The hook runs only when it was shown, before the root goes.
    virtual void Hide();
    // The root goes without hooks.
    virtual void ForceHide();
    bool IsActive() const { return rootView && rootView->activeSelf(); }

    void Awake() override;
    void Start() override;

protected:
    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnHideBegin() {}
    virtual void OnShowBegin() {}
};

} // namespace game
