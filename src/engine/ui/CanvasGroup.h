#pragma once
// Alpha, interactability and raycast blocking for a subtree: each multiplies (alpha) or combines
// (the two flags, with and) with every group above it.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    explicit CanvasGroup(GameObject& owner) : Component(owner) {}

    float alpha() const { return _alpha; }
    void SetAlpha(float a);
    // Off: the widgets below ignore presses (which they still take from the game while they block).
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Off: presses pass through the widgets below as if they were not there.
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed(bool visual);
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace engine
