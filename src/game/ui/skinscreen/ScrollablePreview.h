#pragma once
// A row of pooled cells in a container that glides along its x and snaps so one cell sits on the
// centre point. Input adds velocity (MovePreview); a chosen cell is reached by a move that speeds up
// as it goes (TransitionTo); ForceSnapTo jumps. It steps in the engine's Update, on the engine's frame
// time unless IgnoreTimeScale is off.
//
// The container and its cells are canvas rectangles: their x is the anchored x, which the canvas
// writes into the transforms only after the late update, so places along the row are read from the
// anchored positions, not from the transforms.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "game/ui/skinscreen/Preview.h"

namespace engine {
class RectTransform;
}

namespace game {

class CellView3D;

class ScrollablePreview : public Preview {
public:
    explicit ScrollablePreview(engine::GameObject& owner) : Preview(owner) { WantUpdates(kUpdate); }

    // Authored
    engine::Ref<const engine::Prefab> NodeTemplate;
    // Where a centred cell sits, in the frame of NodesRoot's parent.
    engine::Vector2 CenterPoint{0, 0};
    engine::Ref<engine::RectTransform> NodesRoot;
    bool Snap = true;
    float SnappingDelay = 1;
    float SnapAtAbsVelocity = 10;
    float SnappingSpeed = 12;
    bool IgnoreTimeScale = true;
    float DistanceBetweenNodes = 5;
    float MoveSpeed = 2;
    float DeltaMultiplier = 0.5f;
    float DragForce = 20;
    float InputDragForce = 2;
    float SpecificTransitionSpeed = 30;
    float ExtraScrollSpeedPerDuration = 100;
    float XRestrictionPos = 6.5f;
    float XRestrictionNeg = -6.5f;
    // The scale of a cell one spacing or more from the centre point; nearer cells grow toward 1, so
    // the centred one stands out. 1 leaves every cell alike.
    float SideNodeScale = 1;

    // State
    float Velocity = 0;
    float SnappingTimer = 0;
    float ForceSnapToOffset = 0;
    bool ForceSnapping = false;
    bool MoveToSpecificNode = false;
    float SpecificNodeOffset = 0;
    bool InputHeld = true;
    std::vector<engine::Ref<CellView3D>> Nodes;

    void TransitionTo(int index);
    void ForceSnapTo(float x);
    void MovePreview(float delta);
    void ResetSnappingTimer();
    virtual void SpawnNodes() = 0;
    void DiscardNodes();
    void Show() override;
    void Hide() override;

    // The container's x (its anchored x).
    float ContainerX() const;
    void SetContainerX(float x);
    // The cell nearest the centre point (the first on ties); null without cells.
    CellView3D* NearestNode() const;
    // One step of `stepTime` seconds.
    void Step(float stepTime);

    // Hides and initialises; it shows when asked (a row exists only while its screen is open).
    void Awake() override;
    void Start() override {}
    void Update() override;

private:
    void ScaleNodesByDistance();
    float _extraSpeed = 0;
};

} // namespace game
