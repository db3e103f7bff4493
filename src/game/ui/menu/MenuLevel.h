#pragma once
// One field's view in the main menu's list: its crop (full grown on an open field, gone on a locked
// one), the anchor the best bar hangs from, and the gift box a locked field that brings a skin group
// shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace game {

class GiftBox;

class MenuLevel : public engine::Component {
public:
    explicit MenuLevel(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::Transform> plant;
    engine::Ref<engine::RectTransform> BarRoot;
    // Where a gift box stands (the view itself when unset).
    engine::Ref<engine::Transform> giftAnchor;
    // Shown while the field is locked.
    engine::Ref<engine::GameObject> lockedMark;
    engine::Ref<engine::Text> numberText;
    // The plant's full scale.
    float maxScale = 10;

    // Open: the plant at full scale and no gift. Locked: no plant, and a gift from `giftTemplate`
    // when it is given.
    void SetOpen(bool open, const engine::Prefab* giftTemplate);
    // The plant shoots up from the ground to full scale.
    void GrowPlant(float duration);
    void RemoveGift();
    GiftBox* Gift() const { return _gift.Get(); }
    bool PlantShown() const;

    void OnDestroy() override;

private:
    engine::Ref<GiftBox> _gift;
};

} // namespace game
