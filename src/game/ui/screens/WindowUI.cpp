/*
 * Keeps a window's shown state in its root's active flag alone: OnShowBegin runs once the root is
 * on, OnHideBegin while it still is, and repeated calls run neither.
 */
#include "game/ui/screens/WindowUI.h"

namespace game {

void WindowUI::Awake() {
    if (rootView) rootView->SetActive(false);
    OnCreated();
}

void WindowUI::Start() {
    OnStarted();
}

void WindowUI::Show() {
    if (!rootView) return;
    const bool wasActive = rootView->activeSelf();
    rootView->SetActive(true);
    if (!wasActive) OnShowBegin();
}

void WindowUI::Hide() {
    if (!rootView) return;
    if (rootView->activeSelf()) OnHideBegin();
    rootView->SetActive(false);
}

void WindowUI::ForceHide() {
    if (rootView) rootView->SetActive(false);
}

} // namespace game
