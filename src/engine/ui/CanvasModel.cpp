/*
 * Builds a model's two objects, a zero-sized RectTransform and a content child under it, and keeps
 * the child's local scale equal to the pixels per metre.
 */
#include "engine/ui/CanvasModel.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CanvasModel& CanvasModel::Create(Scene& scene, std::string name, RectTransform& parent,
                                 float pixelsPerMetre) {
    RectTransform& rt = RectTransform::Create(scene, name, &parent);
    rt.SetSizeDelta({0, 0});
    CanvasModel& model = rt.gameObject().AddComponent<CanvasModel>();
    // The name is moved only here, at its last use.
    GameObject& content = scene.CreateGameObject(std::move(name) + " content", &rt.transform());
    content.SetLayer(UILayer());
    // Must come before SetPixelsPerMetre, which scales the content only once _content is set.
    model._content = content;
    model.SetPixelsPerMetre(pixelsPerMetre);
    return model;
}

int CanvasModel::UILayer() {
    return Layers::Define("UI", 5);
}

void CanvasModel::SetPixelsPerMetre(float pixelsPerMetre) {
    _pixelsPerMetre = pixelsPerMetre;
    // Without content the value is only stored.
    if (_content) _content->transform().SetLocalScale(Vector3(pixelsPerMetre));
}

Transform& CanvasModel::content() const {
    assert(_content && "CanvasModel:: no content: make the model with CanvasModel::Create");
    return _content->transform();
}

RectTransform& CanvasModel::rectTransform() const {
    return *GetComponent<RectTransform>();
}

} // namespace engine
