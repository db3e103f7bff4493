/*
 * Folds the settings panel open and shut and switches sound and vibration from its buttons. Open
 * and Close each replace `_sequence` with a new one that tweens the background's height and the
 * buttons' scale; a callback in the sequence then settles `_isShow` and `_isTweening`. While
 * `_isTweening` is set, Toggle ignores presses, but a Close from the exit button or the back entry
 * still takes over. ForceClose goes to the folded state at once, with no tween.
 */
#include "game/ui/menu/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/GameData.h"
#include "game/records/Hub.h"
#include "game/ui/screens/BackStack.h"

namespace game {

void SettingsPanel::Awake() {
    if (settingsButton)
        Bind(settingsButton->onClick.Subscribe([this](const engine::Unit&) {
            Hub::PlayBtnClick.Fire();
            Toggle();
        }));
    if (exitButton) Bind(exitButton->onClick.Subscribe([this](const engine::Unit&) { Close(true); }));
    if (soundButton)
        Bind(soundButton->onClick.Subscribe([this](const engine::Unit&) {
            Hub::PlayBtnClick.Fire();
            // Without a GameData instance the press leaves the setting alone, and the icon is set
            // again as it was.
            if (GameData* data = GameData::Instance()) data->SetIsSfxOn(!data->IsSfxOn());
            RefreshIcons();
        }));
    if (vibrationButton)
        Bind(vibrationButton->onClick.Subscribe([this](const engine::Unit&) {
            Hub::PlayBtnClick.Fire();
            GameData::SetIsVibroOn(!GameData::IsVibroOn());
            RefreshIcons();
        }));
}

void SettingsPanel::OnDestroy() {
    // Both hold callbacks that use this panel, so neither may outlive it.
    _sequence.Kill();
    _back.Dispose();
}

void SettingsPanel::RefreshIcons() {
    if (soundOffIcon) soundOffIcon->SetActive(!GameData::data.isSfxOn);
    if (vibrationOffIcon) vibrationOffIcon->SetActive(!GameData::IsVibroOn());
}

void SettingsPanel::Toggle() {
    if (_isTweening) return;
    if (_isShow)
        Close(false);
    else
        Open();
}

float SettingsPanel::RandomDuration() {
    return _random.Range(_tweenDurationMinMax.x, _tweenDurationMinMax.y);
}

void SettingsPanel::SetBackgroundHeight(float height) {
    if (engine::RectTransform* bg = background.Get()) bg->SetSizeDelta({bg->sizeDelta().x, height});
}

void SettingsPanel::Collapse() {
    SetBackgroundHeight(_closePanelSize);
    for (engine::Button* b : {soundButton.Get(), vibrationButton.Get(), exitButton.Get()})
        if (b) b->transform().SetLocalScale({0, 0, 1});
}

// The background grows or shrinks to `height` from the sequence's start.
void SettingsPanel::InsertBackgroundHeight(float height, engine::Ease ease) {
    engine::RectTransform* bg = background.Get();
    if (!bg) return;
    engine::TweenTarget<float> target{bg, [bg] { return bg->sizeDelta().y; },
                                      [bg](const float& h) {
                                          // The width is read afresh on each step, so the tween
                                          // changes the height alone.
                                          bg->SetSizeDelta({bg->sizeDelta().x, h});
                                      }};
    _sequence.Insert(0, engine::Tween::To(target, height, TimeToShowPanel).SetEase(ease));
}

void SettingsPanel::Open() {
    // Escape (a phone's back) folds the panel away again.
    _back.Dispose();
    _back = BackStack::Push("Settings", [this] { Close(false); });
    _isTweening = true;
    _sequence.Kill();
    // Opening starts from the folded state, even when a closing was cut short halfway.
    Collapse();
    if (panel) panel->SetActive(true);
    _sequence = engine::Tween::NewSequence();
    InsertBackgroundHeight(_panelSize, engine::Ease::InOutBack);
    _sequence.AppendInterval(0.03f);
    bool first = true;
    for (engine::Button* b : {soundButton.Get(), vibrationButton.Get(), exitButton.Get()}) {
        if (!b) continue;
        engine::TweenHandle scale = engine::Tween::Scale(b->transform(), {1, 1, 1}, RandomDuration())
                                        .SetEase(engine::Ease::InOutBack);
        // The first button present is appended and the others join it, so they start together even
        // when one is unset; each ends after its own random time.
        if (first)
            _sequence.Append(scale);
        else
            _sequence.Join(scale);
        first = false;
    }
    // Only from here does the panel count as shown, so that the next Toggle closes it.
    _sequence.AppendCallback([this] {
        _isShow = true;
        _isTweening = false;
    });
    _sequence.SetTarget(gameObject());
}

void SettingsPanel::Close(bool requestExit) {
    _back.Dispose();
    _isShow = false;
    _isTweening = true;
    _sequence.Kill();
    _sequence = engine::Tween::NewSequence();
    bool first = true;
    for (engine::Button* b : {vibrationButton.Get(), soundButton.Get(), exitButton.Get()}) {
        if (!b) continue;
        engine::TweenHandle scale =
            engine::Tween::Scale(b->transform(), {0, 0, 1}, RandomDuration()).SetEase(engine::Ease::InBack);
        if (first)
            _sequence.Insert(0, scale);
        else
            _sequence.Join(scale);
        first = false;
    }
    InsertBackgroundHeight(_closePanelSize, engine::Ease::InBack);
    // Placed at the time the background ends its shrinking, not after the last button, so the
    // random durations do not delay the hiding.
    _sequence.InsertCallback(TimeToShowPanel, [this] {
        if (panel) panel->SetActive(false);
        _isShow = false;
        _isTweening = false;
    });
    _sequence.SetTarget(gameObject());
    // Fires as the folding starts, without waiting for its end.
    if (requestExit) Hub::RequestExitPopup.Fire();
}

void SettingsPanel::ForceClose() {
    _back.Dispose();
    _sequence.Kill();
    // The killed sequence can no longer settle these flags; with `_isTweening` left set, Toggle
    // would go on ignoring presses.
    _isShow = false;
    _isTweening = false;
    Collapse();
    if (panel) panel->SetActive(false);
}

} // namespace game
