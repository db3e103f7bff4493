/*
 * Switches a field's view between open and locked by showing or hiding the crop and the locked
 * mark, and keeps at most one pooled gift box on a locked view.
 */
#include "game/ui/menu/MenuLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/framework/PoolingExt.h"
#include "game/ui/menu/GiftBox.h"

namespace game {

void MenuLevel::SetOpen(bool open, const engine::Prefab* giftTemplate) {
    if (lockedMark) lockedMark->SetActive(!open);
    if (engine::Transform* p = plant.Get()) {
        // A growth still running would go on writing over the scale set below.
        engine::Tween::Kill(*p);
        p->gameObject().SetActive(open);
        p->SetLocalScale(engine::Vector3(open ? maxScale : 0.0f));
    }
    if (open || !giftTemplate) {
        RemoveGift();
        return;
    }
    // Locking a view twice keeps the box it already holds.
    if (_gift) return;
    GiftBox* gift = PoolingExt::Pool<GiftBox>(*giftTemplate);
    if (!gift) return;
    gift->AttachTo(giftAnchor ? *giftAnchor : transform());
    _gift = gift;
}

void MenuLevel::GrowPlant(float duration) {
    // A crop grows only on an open field.
    if (lockedMark) lockedMark->SetActive(false);
    engine::Transform* p = plant.Get();
    if (!p) return;
    p->gameObject().SetActive(true);
    engine::Tween::Kill(*p);
    // Full width but nearly flat; the height is above 0, so PlantShown is true from the start of
    // the growth.
    p->SetLocalScale({maxScale, 0.01f, maxScale});
    engine::Tween::Scale(*p, engine::Vector3(maxScale), duration).SetEase(engine::Ease::Linear);
}

void MenuLevel::RemoveGift() {
    if (GiftBox* gift = _gift.Get()) gift->Decommission();
    _gift = nullptr;
}

bool MenuLevel::PlantShown() const {
    const engine::Transform* p = plant.Get();
    return p && p->gameObject().activeSelf() && p->localScale().y > 0;
}

void MenuLevel::OnDestroy() {
    _gift = nullptr;
}

} // namespace game
