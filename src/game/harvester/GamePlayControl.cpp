/*
 * Steers the player's harvester from swipes, read relative to the camera. The hub supplies the
 * camera direction, which OnSystemUpdate turns into an angle offset each frame; OnInput uses that
 * offset to compare the current course with the swipe's heading in screen space, limits the turn,
 * and converts the result back to a world course for the Steerer. The player object is switched on
 * and off with the game start and the main menu.
 */
#include "game/harvester/GamePlayControl.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/harvester/GameInput.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/Steerer.h"
#include "game/records/GameConfig.h"
#include "game/records/Hub.h"

namespace game {

float GamePlayControl::ShortAngle() const {
    const GameConfig* config = GameConfig::Instance();
    // Without a configuration the limit is 0, so Short swipes do not turn the player.
    return config ? config->Controls.ShortAngle : 0.0f;
}

// Clockwise degrees from screen up: (0, 1) gives 0, (1, 0) 90, (0, -1) 180 and (-1, 0) 270. The
// upper right quadrant starts from -90 because 270 would put it at 360 and beyond.
float GamePlayControl::ScreenHeading(engine::Vector2 axis) {
    const double x = axis.x, y = axis.y;
    double heading = (y >= 0 && x >= 0 ? -90.0 : 270.0) + std::atan2(y, -x) * 57.29578;
    // Four decimals, ties to even, keep a swipe straight along an axis exactly on 0, 90, 180 or 270.
    float rounded = static_cast<float>(std::nearbyint(heading * 10000.0) / 10000.0);
    // A lean so slight to the left of up that it rounds to 360 becomes 0.
    return std::fmod(rounded, 360.0f);
}

void GamePlayControl::Awake() {
    Bind(Hub::MainMenuEntered.Subscribe([this](const engine::Unit&) {
        if (player) player->gameObject().SetActive(false);
    }));
    Bind(Hub::GameStarted.Subscribe([this](const engine::Unit&) {
        if (player) player->gameObject().SetActive(true);
    }));
    Bind(Hub::CameraFwdChanged.Subscribe([this](const engine::Vector3& fwd) { _camFwd = fwd; }));
    // Steering follows a single pointer, so further fingers are turned off for the whole
    // application.
    engine::Application::multiTouchEnabled = false;
}

// The references are authored after creation, so they are read here rather than in Awake.
void GamePlayControl::Start() {
    if (m_DebugCompas) m_DebugCompas->SetActive(false);
    if (input)
        Bind(input->GetScreenNormAsObservable().Subscribe([this](const InputData& d) { OnInput(d); }));
    else
        engine::Log::Warningf("GamePlayControl:: ({}) has no GameInput; the player cannot steer",
                              gameObject().name());
    UpdateSystem::StartUpdate(this);
}

void GamePlayControl::OnEnable() {
    // An enable before Start does not register; Start does so itself.
    if (IsStarted()) UpdateSystem::StartUpdate(this);
}

void GamePlayControl::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void GamePlayControl::OnSystemUpdate(float) {
    // The y part is dropped so that the camera's pitch has no effect, only its turn about the
    // vertical.
    m_ZeroAngleOffset =
        engine::math::SignedAngle(engine::math::Forward, {_camFwd.x, 0.0f, _camFwd.z}, engine::math::Up);
}

Steerer* GamePlayControl::PlayerSteerer() {
    // Looked up on first use and then kept; a lookup that finds nothing is repeated on the next
    // call.
    if (!m_PlayerSteerer && player) m_PlayerSteerer = player->GetComponentInChildren<Steerer>(true);
    return m_PlayerSteerer.Get();
}

float GamePlayControl::PlayerCourse() {
    Steerer* steerer = PlayerSteerer();
    // fmod keeps the sign, so a course of -30 stays -30; OnInput brings it into the positive
    // range.
    return steerer ? std::fmod(steerer->Course(), 360.0f) : 0.0f;
}

// Only a running, living harvester takes turns.
void GamePlayControl::TurnPlayerTo(float course) {
    Steerer* steerer = PlayerSteerer();
    if (!steerer) return;
    const Steerer::IHarvester* harvester = steerer->Harvester();
    if (harvester && harvester->IsRunning()) steerer->SetCourse(course, false);
}

void GamePlayControl::OnInput(const InputData& data) {
    const engine::Vector2 axis = data.NormalizedAxis;
    // GameInput sends a zero axis on release; ignoring it keeps the last course.
    if (glm::dot(axis, axis) == 0.0f) return;
    const float magnitude = std::sqrt(glm::dot(axis, axis));
    m_InputMagnitude = magnitude;
    if (magnitude <= 0.0f) {
        TurnPlayerTo(PlayerCourse());
        return;
    }
    // From world to camera space: course 40 with a camera offset of 30 gives 10.
    m_PlayerCourse = PlayerCourse() - m_ZeroAngleOffset;
    while (m_PlayerCourse < 0.0f) m_PlayerCourse += 360.0f;
    m_ResultAngle = ScreenHeading(axis);
    const engine::Vector3 course = engine::math::Euler(0.0f, m_PlayerCourse, 0.0f) * engine::math::Forward;
    const engine::Vector3 swipe = engine::math::Euler(0.0f, m_ResultAngle, 0.0f) * engine::math::Forward;
    // Limited to a quarter turn, so a swipe straight back asks for 90 degrees, not 180.
    m_DeltaAngle =
        engine::math::Clamp(engine::math::SignedAngle(course, swipe, engine::math::Up), -90.0f, 90.0f);
    // Continuing from 10: a swipe to the right at 90 leaves 80, which with multiplier 1 and
    // magnitude 0.5 is a turn of 40.
    float turn = m_SteerMultiplier * magnitude * m_DeltaAngle;
    if (data.SwipeType == ESwipeType::Short) turn = engine::math::Clamp(turn, -ShortAngle(), ShortAngle());
    m_Angle = turn + m_PlayerCourse;
    // Back to world space: 40 + 10 + 30 sets the course to 80. If ShortAngle were 15, a Short
    // swipe would give 55.
    TurnPlayerTo(m_Angle + m_ZeroAngleOffset);
}

} // namespace game
