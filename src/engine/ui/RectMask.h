#pragma once
// Clips its object's subtree to its rectangle: widgets are cut at its edges (whole quads outside it
// leave the mesh), 3D models under it are scissored, and presses outside it do not reach them.
// Masks nest: a widget is clipped to every mask above it. The clip is the rectangle's bounding box in
// canvas units, so a turned mask clips to the box around it.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
public:
    explicit RectMask(GameObject& owner) : Component(owner) {}

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
