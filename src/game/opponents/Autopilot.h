#pragma once
// Plays the player's harvester when nobody does (headless and screenshot runs). A behaviour tree
// of bot tasks (ai/autopilot_tree.json: hunt crops and sheaves, clear of walls, chains and the
// other harvesters' paths) decides the course; the autopilot then steers the way a finger would:
// it presses the pointer at the screen centre and drags toward the wanted heading as seen from
// the camera, so the swipe goes through GameInput and GamePlayControl like any other, and lets
// go once the harvester has taken the course. It takes the revive offer once per match, through
// answerRevive (the screens tap the offer's button as a finger would).
// Deterministic for a seed: its only randomness is the tree's, from engine::Random.
#include <functional>
#include <optional>

#include "engine/bt/BehaviourTree.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class HarvesterMachine;
class TreeTicker;

class Autopilot : public engine::Component, public IUpdatable {
public:
    explicit Autopilot(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<HarvesterMachine> player;
    std::optional<engine::bt::TreeAsset> tree;
    // Seconds the revive offer is looked at before it is taken (real time).
    float _reviveDelay = 1.0f;
    // Degrees between the harvester's target course and the wanted one that are left alone.
    float _aimTolerance = 3.0f;
    // Length of the drag as a share of the shorter screen side (full deflection is far less).
    float _dragShare = 0.4f;
    // Takes the revive offer on screen; false while there is nothing to take. Unset: the offer
    // is left to run out.
    std::function<bool()> answerRevive;

    // The course the tree asked for last; none outside a running match.
    std::optional<float> WantedCourse() const { return _wanted; }
    bool IsPressed() const { return _pressed; }
    bool ReviveTaken() const { return _reviveTaken; }
    TreeTicker* Ticker() const { return _ticker.Get(); }

    // Where to drag from `centre` to ask for world `course` when the camera looks along
    // `cameraForward` (screen up is the camera's heading).
    static engine::Vector2 DragPoint(float course, const engine::Vector3& cameraForward,
                                     engine::Vector2 centre, float length);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    static engine::Vector2 ScreenCentre();
    void Press();
    void Release();

    engine::Ref<TreeTicker> _ticker;
    engine::Vector3 _cameraForward{0, 0, 1};
    std::optional<float> _wanted;
    bool _pressed = false;
    bool _reviveTaken = false;
    float _reviveWait = 0;
};

} // namespace game
