#pragma once
// Turns the player's swipes into courses for the player's harvester, relative to the camera's
// heading: screen up is the way the camera looks. A held swipe re-aims the harvester at the swipe's
// direction, at most 90° (times deflection and m_SteerMultiplier) off its course per reading; a
// short flick nudges it by at most ShortAngle.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/UpdateSystem.h"
#include "game/records/InputData.h"

namespace game {

class GameInput;
class HarvesterMachine;
class Steerer;

class GamePlayControl : public engine::Component, public IUpdatable {
public:
    explicit GamePlayControl(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<GameInput> input;
    engine::Ref<HarvesterMachine> player;
    // The player's steerer; found under `player` when unset.
    engine::Ref<Steerer> m_PlayerSteerer;
    engine::Ref<engine::GameObject> m_DebugCompas;
    // Turns the whole coordinate system by this many degrees (-180..180); follows the camera
    // every frame.
    float m_ZeroAngleOffset = 0;
    float m_SteerMultiplier = 1;

    // The last swipe's working values, for the debug tools.
    float m_ResultAngle = 0;
    float m_PlayerCourse = 0;
    float m_InputMagnitude = 0;
    float m_DeltaAngle = 0;
    float m_Angle = 0;

    // Controls.ShortAngle, 0 without a configuration.
    float ShortAngle() const;
    // The screen direction of a swipe as a course: up 0, right 90, down 180, left 270.
    static float ScreenHeading(engine::Vector2 axis);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    void OnInput(const InputData& data);
    Steerer* PlayerSteerer();
    // What the harvester's CurrentDirection and TurnTo give once it has them.
    float PlayerCourse();
    void TurnPlayerTo(float course);

    engine::Vector3 _camFwd{0, 0, 1};
};

} // namespace game
