#pragma once
// The settings drop-down of the main menu: the settings button opens a panel whose background grows
// and whose sound, vibration and exit buttons pop in, each at its own pace; the same button (or exit)
// folds it away again.

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "game/framework/CRandom.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class SettingsPanel : public engine::Component {
public:
    explicit SettingsPanel(engine::GameObject& owner) : engine::Component(owner) {}

    static constexpr float TimeToShowPanel = 0.2f;

    // Authored
    engine::Vector2 _tweenDurationMinMax{0.15f, 0.2f};
    float _panelSize = 610;
    float _closePanelSize = 141;
    engine::Ref<engine::RectTransform> background;
    // What opens and closes with the panel (the buttons' holder).
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::Button> vibrationButton;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::GameObject> soundOffIcon;
    engine::Ref<engine::GameObject> vibrationOffIcon;

    bool IsShown() const { return _isShow; }
    bool IsTweening() const { return _isTweening; }

    void Toggle();
    void Open();
    void Close(bool requestExit);
    // Shut at once: no tween left, background folded, buttons at scale 0.
    void ForceClose();
    // The sound-off and vibration-off icons as the save record has the switches.
    void RefreshIcons();

    void Awake() override;
    void OnDestroy() override;

private:
    void Collapse();
    void SetBackgroundHeight(float height);
    void InsertBackgroundHeight(float height, engine::Ease ease);
    float RandomDuration();
    engine::Sequence _sequence;
    engine::Disposable _back;
    bool _isShow = false;
    bool _isTweening = false;
    // The panel's own draws: the match's shared random source stays untouched.
    CRandom _random{20240611};
};

} // namespace game
