#pragma once
// A 3D model laid out like a widget. Its object has a RectTransform, so anchors and an anchored
// position in reference pixels place it (and tweens of its scale or rotation turn it); its content,
// a child without a RectTransform that holds the meshes, is scaled by pixelsPerMetre, so a 3 m
// harvester at 100 px/m stands 300 reference pixels long. The canvas draws the content as one of its
// models (see Canvas.h): lit, depth-tested among the models, over the widgets before it in the
// hierarchy and under those after it. Headless, nothing draws and the layout is the same.
//
//   CanvasModel& harvester = CanvasModel::Create(scene, "Harvester", fieldView, 120);
//   harvester.rectTransform().SetAnchoredPosition({0, 400});
//   Instantiate(skinPrefab, &harvester.content(), false);  // then SetLayer(UILayer()) on its objects
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;
class Scene;
class Transform;

class CanvasModel : public Component {
public:
    explicit CanvasModel(GameObject& owner) : Component(owner) {}

    // A model object under `parent`, centred, with an empty content child on the UI layer.
    static CanvasModel& Create(Scene& scene, std::string name, RectTransform& parent,
                               float pixelsPerMetre = 100);
    // The UI layer (Layers "UI"), which world cameras leave out of their culling mask.
    static int UILayer();

    float pixelsPerMetre() const { return _pixelsPerMetre; }
    void SetPixelsPerMetre(float pixelsPerMetre);
    // Where the model's meshes go (metres).
    Transform& content() const;
    RectTransform& rectTransform() const;

private:
    Ref<GameObject> _content;
    float _pixelsPerMetre = 100;
};

} // namespace engine
