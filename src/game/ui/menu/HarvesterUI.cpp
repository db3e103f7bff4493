/*
 * Holds one pooled skin object under the menu's model transform and plays its arrival. SetSkin
 * returns the previous object, attaches the new one and moves its subtree to the canvas layer;
 * ReleaseSkinObject undoes the layers before the object goes back. Show either places the model at
 * ground height or runs a drop sequence, whose late callback swaps the gift box for the skin and
 * fires GiftOpen. The skin screen's signals hide and restore the model, and _skinsOpened keeps a
 * pending gift from opening meanwhile.
 */
#include "game/ui/menu/HarvesterUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/records/Hub.h"
#include "game/skins/SkinObject.h"

namespace game {

namespace {
// Every object of the subtree, root first.
template <class F> void ForEachObject(engine::GameObject& root, F&& f) {
    std::vector<engine::Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        f(t->gameObject());
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
}
} // namespace

void HarvesterUI::Awake() {
    Bind(Hub::SkinScreenOpened.Subscribe([this](const engine::Unit&) {
        _skinsOpened = true;
        if (gift) gift->SetActive(false);
        Hide();
    }));
    Bind(Hub::SkinScreenClosed.Subscribe([this](const engine::Unit&) {
        _skinsOpened = false;
        Show(false, false);
    }));
}

void HarvesterUI::OnDestroy() {
    _sequence.Kill();
    _skinObject = nullptr;
}

// The group and skin are stored even when no object can be had, so OpenGift still reports them.
void HarvesterUI::SetSkin(SkinGroup& group, SkinData& skin, bool show) {
    _group = &group;
    _skin = &skin;
    ReleaseSkinObject();
    SkinObject* object = takeSkinObject ? takeSkinObject(skin) : nullptr;
    if (!object) return;
    _skinObject = object;
    engine::Transform& parent = model ? *model : transform();
    object->AttachTo(parent);
    ForEachObject(object->gameObject(), [this](engine::GameObject& o) {
        // The old layer is saved before SetLayer overwrites it, as the objects of one subtree may
        // differ.
        _worldLayers.emplace_back(&o, o.layer());
        o.SetLayer(modelLayer);
    });
    object->transform().SetLocalScale(_scale);
    object->transform().SetLocalRotation(engine::math::AngleAxis(_yRotation, {0, 1, 0}));
    SetSkinVisible(show);
    SetupReel();
}

void HarvesterUI::ReleaseSkinObject() {
    SkinObject* object = _skinObject.Get();
    _skinObject = nullptr;
    // The pool serves the field's harvesters too: they must be seen by the world's camera.
    for (auto& [o, layer] : _worldLayers)
        if (o) o->SetLayer(layer);
    _worldLayers.clear();
    if (object) object->Decommission();
}

void HarvesterUI::SetupReel() {
    SkinObject* object = _skinObject.Get();
    if (!object) return;
    object->HideAllReels();
    object->SetReel(1, true);
    object->StopCurrentReel(false);
}

void HarvesterUI::SetSkinVisible(bool visible) {
    if (SkinObject* object = _skinObject.Get()) object->SetActive(visible);
}

void HarvesterUI::StandStill() {
    if (SkinObject* object = _skinObject.Get()) {
        object->StopWheelRotators();
        object->StopEngine();
    }
}

void HarvesterUI::Show(bool animated, bool withGift) {
    SetSkinVisible(true);
    if (gift) gift->SetActive(false);
    if (unpackEffect) unpackEffect->SetActive(false);
    // Ends a drop still in progress, so its gift callback cannot fire after this call has reset
    // the gift.
    _sequence.Kill();
    engine::Transform* m = model.Get();
    if (animated && m) {
        if (withGift) {
            if (gift) gift->SetActive(true);
            SetSkinVisible(false);
        }
        engine::Vector3 p = m->localPosition();
        // Starts at _dropHeight, 520 by default, and falls to y 0 in 0.4 s, keeping x and z.
        m->SetLocalPosition({p.x, _dropHeight, p.z});
        _sequence = engine::Tween::NewSequence();
        _sequence.Append(engine::Tween::LocalMove(*m, {p.x, 0, p.z}, 0.4f).SetEase(engine::Ease::OutBounce));
        _sequence.InsertCallback(0.1f, [] { Hub::HarvesterTransitionComplete.Fire(); });
        // The box opens at 0.85 s, which is 0.45 s after the drop has landed.
        if (withGift) _sequence.InsertCallback(0.85f, [this] { OpenGift(); });
        _sequence.SetTarget(gameObject());
    } else if (m) {
        m->SetLocalPosition({0, 0, 0});
    }
    // Applied after both branches, so the wheels and engine rest even while the model itself
    // drops.
    StandStill();
}

void HarvesterUI::OpenGift() {
    if (_skinsOpened) return;
    if (gift) gift->SetActive(false);
    SetSkinVisible(true);
    StandStill();
    if (unpackEffect) unpackEffect->SetActive(true);
    Hub::GiftOpen.Fire(_group, _skin);
}

void HarvesterUI::Hide() {
    SetSkinVisible(false);
}

bool HarvesterUI::Animating() const {
    return _sequence.IsActive();
}

} // namespace game
