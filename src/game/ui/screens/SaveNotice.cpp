/*
 * Raises a banner when Hub::SaveFailed delivers a result, then counts it down in unscaled time and
 * switches its root off. The root's active flag is itself the shown state, so no separate one has
 * to be kept in step.
 */
#include "game/ui/screens/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/records/Hub.h"

namespace game {

void SaveNotice::Awake() {
    if (engine::GameObject* r = root.Get()) r->SetActive(false);
    Bind(Hub::SaveFailed.Subscribe([this](const engine::PrefsResult* result) {
        if (result) Show(*result);
    }));
}

bool SaveNotice::IsShown() const {
    const engine::GameObject* r = root.Get();
    return r && r->activeSelf();
}

void SaveNotice::Show(const engine::PrefsResult& result) {
    if (engine::Text* reason = reasonText.Get()) reason->SetText(result.message);
    if (engine::GameObject* r = root.Get()) r->SetActive(true);
    // A further failure while the banner is up restarts the full time.
    _left = _showFor;
}

void SaveNotice::Update() {
    if (!IsShown()) return;
    _left -= engine::Time::unscaledDeltaTime;
    if (_left <= 0) root->SetActive(false);
}

} // namespace game
