/*
 * Turns the pointer state of each frame into a touch with a start, a held phase and a release.
 * OnSystemUpdate drives it: StartTouch fixes the origin, UpdateTouch derives the normalised offset
 * from it, Publish applies the dead zone, and StopTouch resets and announces the release.
 * `_isMoving` marks an open touch and `_swipeTime` its age.
 */
#include "game/harvester/GameInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/records/GameConfig.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"

namespace game {

bool GameInput::PointerPressed() {
    // A press a widget claimed is the widget's, not a swipe.
    return engine::Input::GetMouseButton(0) && !engine::Input::PointerClaimed();
}

engine::Vector2 GameInput::PointerPosition() {
    return engine::Input::mousePosition();
}

float GameInput::ShortSwipeDuration() const {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Controls.ShortSwipeDuration : 0.0f;
}

void GameInput::Start() {
    // On a 1920 x 1080 screen s is 540, so a share of 0.25 makes 135 pixels full deflection.
    // Worked out once; a later change of screen size is not followed.
    float s = std::min(engine::Screen::width, engine::Screen::height) * 0.5f;
    m_Radius = {m_InputSizeNorm.x * s, m_InputSizeNorm.y * s, 0.0f};
    if (!(m_Radius.x > 0.0f && m_Radius.y > 0.0f))
        engine::Log::Warningf("GameInput:: ({}) no deflection radius ({}, {}); swipes read as 0 on that axis",
                              gameObject().name(), m_Radius.x, m_Radius.y);
    if (GameFlow* gm = GameFlow::Instance()) {
        Bind(gm->StateChanged().Subscribe([this](const StateChange& change) {
            m_InputEnabled = change.newGameState == GameState::GamePlay;
        }));
    } else {
        engine::Log::Warning("GameInput:: no GameManager; input stays enabled or disabled as authored");
    }
    UpdateSystem::StartUpdate(this);
}

void GameInput::OnEnable() {
    // Before Start the radius is still zero, so the first enable leaves the registration to Start.
    if (IsStarted()) UpdateSystem::StartUpdate(this);
}

void GameInput::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void GameInput::OnSystemUpdate(float deltaTime) {
    if (!PointerPressed() || !m_InputEnabled) {
        // With a duration of 0.25 and frames of 0.1, a release after two frames (0.2) is Short,
        // while the third frame (0.3) is already Long. Disabling the input mid-touch also ends up
        // here. With a duration of 0 no Short is published.
        if (_isMoving && _swipeTime > 0.0f && _swipeTime <= ShortSwipeDuration()) {
            // Must precede StopTouch, which clears the touch that UpdateTouch needs.
            UpdateTouch(PointerPosition());
            Publish(m_InputValues, ESwipeType::Short);
        }
        StopTouch();
        return;
    }
    engine::Vector2 position = PointerPosition();
    StartTouch(position);
    _swipeTime += deltaTime;
    if (_swipeTime > ShortSwipeDuration()) {
        UpdateTouch(position);
        Publish(m_InputValues, ESwipeType::Long);
    }
}

void GameInput::StartTouch(engine::Vector2 position) {
    // Called on every held frame; only the first sets the origin and fires TapDown.
    if (_isMoving) return;
    _startPoint = {position, 0.0f};
    _isMoving = true;
    Hub::TapDown.Fire(position);
}

void GameInput::UpdateTouch(engine::Vector2 position) {
    if (!_isMoving) return;
    _currentPoint = {position, 0.0f};
    m_ScreenOffset = position - engine::Vector2(_startPoint);
    // A zero radius would make the value infinite; that axis reads 0 instead.
    m_InputValues = {m_Radius.x > 0.0f ? m_ScreenOffset.x / m_Radius.x : 0.0f,
                     m_Radius.y > 0.0f ? m_ScreenOffset.y / m_Radius.y : 0.0f};
    // Only longer offsets are shortened: 270 pixels on a radius of 135 gives 2, which becomes 1,
    // while 0.5 stays 0.5.
    if (m_NormalizeValues && glm::dot(m_InputValues, m_InputValues) > 1.0f)
        m_InputValues = engine::math::Normalized(m_InputValues);
    Hub::TapHeld.Fire(position);
}

void GameInput::Publish(engine::Vector2 value, ESwipeType type) {
    // Dropped only when both axes are inside the zone: at 0.05, (0.04, 0.5) passes unchanged.
    if (std::fabs(value.x) < m_deadZone.x && std::fabs(value.y) < m_deadZone.y) return;
    _inputData = {value, type};
    _onScreenNormChanged.OnNext(_inputData);
}

void GameInput::StopTouch() {
    _swipeTime = 0.0f;
    m_ScreenOffset = m_InputValues = engine::Vector2(0.0f);
    // This runs on every idle frame, so the test keeps the release to one event per touch.
    if (!_isMoving) return;
    _isMoving = false;
    // The release always reaches the listeners, dead zone or not.
    _onScreenNormChanged.OnNext(InputData{engine::Vector2(0.0f), ESwipeType::Unknown});
    Hub::TapUp.Fire();
}

} // namespace game
