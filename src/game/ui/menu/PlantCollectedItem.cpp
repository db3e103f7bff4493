#include "game/ui/menu/PlantCollectedItem.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/audio/VibroWrapper.h"
#include "game/records/Hub.h"
#include "game/ui/gameover/PlantIconUI.h"

namespace game {

void PlantCollectedItem::Awake() {
    // Made once: a flight of twenty icons builds no callbacks.
    _onComplete = [this] { Land(); };
}

void PlantCollectedItem::SetPlant(const PlantData* plant) {
    if (icon) icon->SetPlant(plant);
}

void PlantCollectedItem::Fly(engine::Vector2 from, engine::Vector2 to, float seconds) {
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->SetAnchoredPosition(from);
    _flying = true;
    engine::Tween::Kill(*rect);
    engine::TweenTarget<engine::Vector2> position{
        rect, [rect] { return rect->anchoredPosition(); },
        [rect](const engine::Vector2& v) { rect->SetAnchoredPosition(v); }};
    engine::Tween::To(position, to, seconds).SetEase(engine::Ease::Linear).OnComplete(_onComplete);
}

void PlantCollectedItem::Land() {
    _flying = false;
    Hub::PlantFlied.Fire();
    VibroWrapper::Vibrate(VibroTypes::LightImpact);
    Decommission();
}

void PlantCollectedItem::Decommission() {
    // A landing is its tween's own completion: only a flight cut short has a tween to stop.
    if (_flying)
        if (engine::RectTransform* rect = GetComponent<engine::RectTransform>()) engine::Tween::Kill(*rect);
    _flying = false;
    PoolElement::Decommission();
}

} // namespace game
