#pragma once
// Reads the primary pointer once per frame and publishes swipes as InputData: a touch released
// within ShortSwipeDuration is one Short swipe, a touch held longer publishes a Long swipe every
// frame. Offsets are normalised to m_Radius pixels of full deflection. Also fires TapDown, TapHeld
// and TapUp on the hub for the on-screen joystick. Input is read only during GamePlay.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reactive/Subject.h"
#include "game/framework/UpdateSystem.h"
#include "game/records/InputData.h"

namespace game {

class GameInput : public engine::Component, public IUpdatable {
public:
    explicit GameInput(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    bool m_NormalizeValues = true;            // clamp the normalised values to length 1
    engine::Vector2 m_deadZone{0.05f, 0.05f}; // per axis, of normalised values
    // Full deflection as a share of half the shorter screen side.
    engine::Vector2 m_InputSizeNorm{0.25f, 0.25f};
    bool m_InputEnabled = false;

    engine::IObservable<InputData>& GetScreenNormAsObservable() { return _onScreenNormChanged; }
    // Controls.ShortSwipeDuration, 0 without a configuration.
    float ShortSwipeDuration() const;

    engine::Vector2 ScreenOffset() const { return m_ScreenOffset; }
    engine::Vector2 InputValues() const { return m_InputValues; }
    engine::Vector3 Radius() const { return m_Radius; }
    bool IsMoving() const { return _isMoving; }
    float SwipeTime() const { return _swipeTime; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    // The only reads of the engine's pointer.
    static bool PointerPressed();
    static engine::Vector2 PointerPosition();

    void StartTouch(engine::Vector2 position);
    void UpdateTouch(engine::Vector2 position);
    void Publish(engine::Vector2 value, ESwipeType type);
    void StopTouch();

    engine::Vector2 m_ScreenOffset{0};
    engine::Vector2 m_InputValues{0};
    engine::Vector3 m_Radius{0};
    InputData _inputData;
    engine::Subject<InputData> _onScreenNormChanged;
    bool _isMoving = false;
    engine::Vector3 _startPoint{0};
    engine::Vector3 _currentPoint{0};
    float _swipeTime = 0;
};

} // namespace game
