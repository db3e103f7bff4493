/*
 * Pops a scaled plate in for a skin group with a boost and folds it away on other menu signals.
 * OnGiftOpen snaps the plate to scale 0, fills in the text and tweens to full size; Retreat tweens
 * back. Head records where the running tween is going, and its completion passes through Reached,
 * which sets the arrived state and switches root off after a tweened fold.
 */
#include "game/ui/menu/BoostPlate.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/records/Hub.h"
#include "game/records/SkinData.h"
#include "game/skins/SkinGroup.h"
#include "game/ui/skinscreen/BoostDescriptionPlate.h"

namespace game {

void BoostPlate::Awake() {
    if (root) root->SetActive(false);
    Bind(Hub::GiftOpen.Subscribe([this](const auto& v) { OnGiftOpen(v.X1, v.X2); }));
    Bind(Hub::ScrollingToLevel.Subscribe([this](int) { Retreat(); }));
    Bind(Hub::GameplayEntered.Subscribe([this](GameState) { Retreat(); }));
    Bind(Hub::SkinScreenOpened.Subscribe([this](const engine::Unit&) { Retreat(); }));
}

bool BoostPlate::IsShown() const {
    return root && root->activeSelf();
}

void BoostPlate::OnGiftOpen(SkinGroup* group, SkinData* skin) {
    if (!group || !group->HasBoost || !group->Boost) {
        if (root) root->SetActive(false);
        return;
    }
    // Snapped to scale 0 before root is switched on, so a plate left at another scale does not
    // flash up at that size.
    ForceA();
    if (root) root->SetActive(true);
    if (BoostDescriptionPlate* plate = description.Get())
        plate->Setup(*group, skin ? skin->Color : engine::Color{1, 1, 1, 1});
    DoB();
}

void BoostPlate::Retreat() {
    if (!IsShown()) return;
    // A plate still popping in may be turned back, but one already folding keeps its tween, since
    // a restart would prolong the fold.
    if (IsRunning() && _heading != State::B) return;
    DoA();
}

void BoostPlate::ForceA() {
    _running.Kill();
    if (root) root->transform().SetLocalScale({0, 0, 1});
    Reached(State::A, true);
}

void BoostPlate::DoA() {
    Head(State::A, {0, 0, 1}, engine::Ease::InBack);
}

void BoostPlate::DoB() {
    Head(State::B, {1, 1, 1}, engine::Ease::OutBack);
}

void BoostPlate::Head(State state, const engine::Vector3& scale, engine::Ease ease) {
    if (!root) return;
    _running.Kill();
    _heading = state;
    _running =
        engine::Tween::Scale(root->transform(), scale, tweenDuration).SetEase(ease).OnComplete([this, state] {
            Reached(state, false);
        });
}

void BoostPlate::Reached(State state, bool forced) {
    _state = state;
    // Folded away by itself, the plate is done.
    if (state == State::A && !forced && root) root->SetActive(false);
}

} // namespace game
