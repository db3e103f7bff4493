#pragma once
// The player's harvester standing on the selected field of the main menu: the current skin's model
// inside the canvas, which drops onto its field with a bounce and, when a new field brought a skin
// group, arrives as a gift box that opens on the new skin.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
} // namespace engine

namespace game {

class SkinData;
class SkinGroup;
class SkinObject;

class HarvesterUI : public engine::Component {
public:
    explicit HarvesterUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    float _yRotation = 150;
    engine::Vector3 _scale{10, 10, 10};
    engine::Ref<engine::GameObject> gift;
    engine::Ref<engine::GameObject> unpackEffect;
    // The placement the field list anchors, and the model under it that drops.
    engine::Ref<engine::RectTransform> RectTr;
    engine::Ref<engine::Transform> model;
    // Where on its field's view the harvester stands, and how far above the ground a drop begins.
    engine::Vector2 standOffset{0, 400};
    float _dropHeight = 520;
    // A pooled skin object wearing the skin's colour; unset (or null), the menu shows no model.
    std::function<SkinObject*(const SkinData&)> takeSkinObject;
    // The layer the model's objects draw on inside the canvas.
    int modelLayer = 0;

    // Shows `skin` of `group`: the previous skin object goes back to its pool.
    void SetSkin(SkinGroup& group, SkinData& skin, bool show);
    void Show(bool animated, bool withGift);
    void Hide();
    // Hides every reel, then shows the level-1 reel standing still.
    void SetupReel();

    SkinObject* CurrentSkinObject() const { return _skinObject.Get(); }
    SkinGroup* Group() const { return _group; }
    SkinData* Skin() const { return _skin; }
    bool SkinScreenOpen() const { return _skinsOpened; }
    bool Animating() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void OpenGift();
    void ReleaseSkinObject();
    void SetSkinVisible(bool visible);
    void StandStill();

    engine::Ref<SkinObject> _skinObject;
    // The layers the skin object's objects had in the world, given back with it.
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> _worldLayers;
    SkinGroup* _group = nullptr;
    SkinData* _skin = nullptr;
    engine::Sequence _sequence;
    bool _skinsOpened = false;
};

} // namespace game
