/*
 * Moves a row of cells by shifting their container along x. TransitionTo, ForceSnapTo and
 * MovePreview only record what is wanted; Step acts on it, a jump first, then a move to a chosen
 * cell, and otherwise a free glide with drag, limits and snapping. Each cell's OffsetX is the
 * container x that centres it, so moves and snaps aim at that value. Show and Hide both hand the
 * cells back to their pools.
 */
#include "game/ui/skinscreen/ScrollablePreview.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/skinscreen/CellView3D.h"

namespace game {
namespace {
// A cell's place in its container.
engine::Vector2 PlaceInContainer(const CellView3D& cell) {
    if (const auto* rect = cell.GetComponent<engine::RectTransform>()) return rect->anchoredPosition();
    const engine::Vector3 p = cell.transform().localPosition();
    return {p.x, p.y};
}
} // namespace

void ScrollablePreview::Awake() {
    // Hide runs before Init, so the row starts hidden with no cells.
    Hide();
    Init();
}

float ScrollablePreview::ContainerX() const {
    const engine::RectTransform* root = NodesRoot.Get();
    return root ? root->anchoredPosition().x : 0.0f;
}

void ScrollablePreview::SetContainerX(float x) {
    engine::RectTransform* root = NodesRoot.Get();
    if (!root) return;
    root->SetAnchoredPosition({x, root->anchoredPosition().y});
}

void ScrollablePreview::TransitionTo(int index) {
    if (Nodes.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(Nodes.size()) - 1);
    CellView3D* cell = Nodes[static_cast<std::size_t>(index)].Get();
    if (!cell) return;
    // Calling this during a move only swaps the target; the extra speed gained so far stays until
    // arrival.
    SpecificNodeOffset = cell->OffsetX;
    MoveToSpecificNode = true;
}

void ScrollablePreview::ForceSnapTo(float x) {
    ForceSnapToOffset = x;
    ForceSnapping = true;
}

void ScrollablePreview::MovePreview(float delta) {
    Velocity += DeltaMultiplier * delta;
    // Any input, even a delta of 0, puts snapping off by the full delay.
    SnappingTimer = SnappingDelay;
}

void ScrollablePreview::ResetSnappingTimer() {
    SnappingTimer = SnappingDelay;
}

void ScrollablePreview::DiscardNodes() {
    for (auto& node : Nodes)
        if (CellView3D* cell = node.Get()) cell->Decommission();
    Nodes.clear();
}

void ScrollablePreview::Show() {
    Preview::Show();
    // Discarding first means a second Show replaces the row instead of doubling it.
    DiscardNodes();
    SpawnNodes();
}

void ScrollablePreview::Hide() {
    Preview::Hide();
    DiscardNodes();
}

CellView3D* ScrollablePreview::NearestNode() const {
    const engine::RectTransform* root = NodesRoot.Get();
    const engine::Vector2 origin = root ? root->anchoredPosition() : engine::Vector2(0);
    CellView3D* nearest = nullptr;
    float best = 0;
    for (const auto& node : Nodes) {
        CellView3D* cell = node.Get();
        if (!cell) continue;
        // The container's position is added to bring the cell into the frame CenterPoint is given
        // in.
        const float d = glm::distance(origin + PlaceInContainer(*cell), CenterPoint);
        if (!nearest || d < best) {
            nearest = cell;
            best = d;
        }
    }
    return nearest;
}

void ScrollablePreview::Update() {
    Step(IgnoreTimeScale ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime);
}

void ScrollablePreview::Step(float stepTime) {
    if (ForceSnapping) {
        SetContainerX(ForceSnapToOffset);
        Velocity = 0;
        ForceSnapping = false;
        ScaleNodesByDistance();
        return;
    }
    // The speed grows with time: at 30 plus 100 per second and steps of 0.1 s, the row moves 3,
    // then 4, then 5. The x limits don't apply here.
    if (MoveToSpecificNode) {
        const float x = engine::math::MoveTowards(ContainerX(), SpecificNodeOffset,
                                                  (SpecificTransitionSpeed + _extraSpeed) * stepTime);
        SetContainerX(x);
        _extraSpeed += ExtraScrollSpeedPerDuration * stepTime;
        if (engine::math::Approximately(x, SpecificNodeOffset)) {
            MoveToSpecificNode = false;
            _extraSpeed = 0;
        }
        ScaleNodesByDistance();
        return;
    }
    // Drag pulls the velocity toward 0 without crossing it. With a drag of 20, a MoveSpeed of 2
    // and a step of 0.1 s, velocity 10 drops to 8 and the row moves 1.6.
    Velocity = engine::math::MoveTowards(Velocity, 0.0f, (InputHeld ? InputDragForce : DragForce) * stepTime);
    float x = ContainerX() + Velocity * MoveSpeed * stepTime;
    if (x < XRestrictionNeg || x > XRestrictionPos) {
        x = std::clamp(x, XRestrictionNeg, XRestrictionPos);
        // Leftover velocity would keep pressing against the limit and hold off the snap.
        Velocity = 0;
    }
    SetContainerX(x);
    if (Snap) {
        SnappingTimer -= stepTime;
        // Snapping waits for both the delay to run out and the glide to slow down, then closes in
        // a little each step.
        if (SnappingTimer <= 0 && std::fabs(Velocity) <= SnapAtAbsVelocity)
            if (CellView3D* nearest = NearestNode())
                SetContainerX(
                    engine::math::MoveTowards(ContainerX(), nearest->OffsetX, SnappingSpeed * stepTime));
    }
    ScaleNodesByDistance();
}

void ScrollablePreview::ScaleNodesByDistance() {
    if (SideNodeScale == 1 || DistanceBetweenNodes <= 0) return;
    const float x = ContainerX() - CenterPoint.x;
    for (auto& node : Nodes) {
        CellView3D* cell = node.Get();
        if (!cell) continue;
        // The factor runs from 0 at the centre to 1 at one spacing or more: with a side scale of
        // 0.6 and a spacing of 5, a cell 2.5 away gets 0.8.
        const float off = std::min(1.0f, std::fabs(x + PlaceInContainer(*cell).x) / DistanceBetweenNodes);
        cell->transform().SetLocalScale(engine::Vector3(1 + (SideNodeScale - 1) * off));
    }
}

} // namespace game
