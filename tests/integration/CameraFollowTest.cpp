// The game camera through what a window shows when nobody steers: matches at the window's uneven
// frame times, the window losing focus and the pause popup's continue, a crash whose offer is taken,
// a crash whose offer runs out, the result screen left up, and the next match after its collect.
// While the player's harvester drives, the camera sees it and its body is drawn where it is; from a
// crash until the collect, and while paused, the camera holds still on the spot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/render/Camera.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/content/VisualScene.h"
#include "game/flow/GameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/records/Hub.h"
#include "game/ui/gameover/GameOverUI.h"
#include "game/ui/gameover/TimeoutUI.h"
#include "game/ui/hud/PausePopup.h"
#include "game/ui/revive/ReviveScreen.h"

using namespace game;
using engine::Vector3;

namespace {

bool InView(const engine::Camera& camera, const Vector3& p) {
    const Vector3 v = camera.WorldToViewportPoint(p);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// The game as the window runs it, with somebody who only answers screens: the window left 2 s into
// the first match and back 1 s later, the pause popup's continue half a second after; the first
// revive offer taken after 1 s, later ones never; the result screen's collect after 2 s; a crash 10 s
// into every life.
class UnsteeredWindow {
public:
    UnsteeredWindow(std::uint32_t seed, std::vector<float> frames) : _frames(std::move(frames)) {
        ProcessState::Reset(seed);
        UpdateSystem::Init();
        _scene = std::make_unique<engine::Scene>("CameraFollow");
        engine::Scene::SetActive(_scene.get());
        _built = GameScene::Build(*_scene);
        _visuals = VisualScene::Add(*_scene, _built);
        _visuals.camera->SetPixelSize(540, 960);
        _popup = _scene->FindObjectOfType<PausePopup>();
        _offer = _scene->FindObjectOfType<ReviveScreen>();
        _results = {_scene->FindObjectOfType<GameOverUI>(), _scene->FindObjectOfType<TimeoutUI>()};
        // As the window does: from the menu a match at once.
        _flow = _built.manager->StateChanged().Subscribe([this](const GameManager::StateChange& c) {
            if (c.newGameState == GameState::MainMenu)
                engine::Dispatcher::Timer(0, [this] { _built.manager->StartGame(); });
            if (c.newGameState == GameState::GamePlay) _alive = 0;
            if (c.newGameState == GameState::GamePrepare) ++matches;
            _inState = 0;
        });
        _ranOut = Hub::ReviveCancelled.Subscribe([this](const engine::Unit&) { offerRanOut = true; });
    }
    ~UnsteeredWindow() {
        _flow.Dispose();
        _ranOut.Dispose();
        _scene.reset();
        engine::Scene::SetActive(nullptr);
        ProcessState::ResetForScene();
        engine::Physics::Reset();
    }

    // Until the third match has run 1 s, or a fault.
    void Play() {
        for (long frame = 0; frame < 60L * 400 && fault.empty(); ++frame) {
            if (matches == 3 && _alive >= 1) return;
            Act();
            const float dt = _frames[static_cast<std::size_t>(frame) % _frames.size()];
            const Vector3 before = _visuals.camera->transform().position();
            engine::FrameLoop::RunFrame(*_scene, dt);
            _inState += dt;
            if (engine::Time::timeScale == 0) {
                paused = true;
                _pausedFor += dt;
            }
            if (Player().IsRunning() && engine::Time::timeScale > 0) _alive += dt;
            Check(before);
        }
        if (fault.empty()) fault = "the story did not reach its third match";
    }

    int matches = 0;
    bool revived = false, offerRanOut = false, paused = false;
    std::string fault;

private:
    HarvesterMachine& Player() { return *_built.player; }
    GameState State() { return _built.manager->CurrentState(); }

    void Act() {
        switch (State()) {
        case GameState::GamePlay:
            if (!_focusLeft && _alive >= 2) {
                _focusLeft = true;
                engine::Application::NotifyFocus(false);
            } else if (engine::Time::timeScale == 0) {
                if (_pausedFor >= 1 && !_focusBack) {
                    _focusBack = true;
                    engine::Application::NotifyFocus(true);
                }
                if (_pausedFor >= 1.5f && _popup->IsShown()) _popup->OnContinueClick();
            } else if (Player().IsRunning() && _alive >= 10) {
                Player().CheatDeath();
            }
            break;
        case GameState::Revive:
            if (!revived && _inState >= 1) {
                revived = true;
                _offer->OnReviveBtnClick();
            }
            break;
        case GameState::GameOver:
            if (_inState >= 2)
                for (GameOverBaseUI* result : _results)
                    if (result->IsActive()) result->OnCollectBtnClick();
            break;
        default:
            break;
        }
    }

    void Check(const Vector3& before) {
        const engine::Camera& camera = *_visuals.camera;
        const Vector3 at = camera.transform().position();
        const GameState state = State();
        const auto say = [&](const std::string& what) {
            fault = fmt::format("{} at {:.2f} s of game time, match {}, state {}", what, engine::Time::time,
                                matches, static_cast<int>(state));
        };
        if (Player().IsDead() && state != GameState::MainMenu && state != GameState::GamePrepare) {
            if (!_crashed) {
                _crashed = true;
                _heldAt = at;
                _crashSpot = Player().Position();
            }
            if (at != _heldAt) say("the camera moved off the crash");
            if (!InView(camera, _crashSpot)) say("the crash is out of view");
            return;
        }
        _crashed = false;
        if (engine::Time::timeScale == 0 && at != before) say("the camera moved while paused");
        if (!Player().IsRunning()) return;
        if (!InView(camera, Player().Position())) say("the player is out of view");
        auto* skin = dynamic_cast<engine::Component*>(Player().Skin());
        const engine::GameObject* body = skin ? &skin->gameObject() : Player().m_StandInModel.Get();
        if (!body || !body->activeInHierarchy())
            say("the player's body is hidden");
        else if (engine::math::Distance(body->transform().position(), Player().Position()) > 0.01f)
            say("the player's body is away from the harvester");
    }

    std::unique_ptr<engine::Scene> _scene;
    PausePopup* _popup = nullptr;
    ReviveScreen* _offer = nullptr;
    std::vector<GameOverBaseUI*> _results;
    GameScene _built;
    VisualScene _visuals;
    std::vector<float> _frames;
    engine::Disposable _flow, _ranOut;
    float _alive = 0, _inState = 0, _pausedFor = 0;
    bool _crashed = false, _focusLeft = false, _focusBack = false;
    Vector3 _heldAt{0}, _crashSpot{0};
};

TEST(CameraFollowTest, AWindowNobodySteersKeepsThePlayerInViewThroughCrashesPausesAndMatches) {
    engine::Log::SetConsoleSink(false);
    struct Case {
        const char* name;
        std::vector<float> frames; // repeated; the loop takes at most a third of a second of any
        std::uint32_t seed;
    };
    const Case cases[] = {
        {"steady", {1.0f / 60}, 1},
        {"a loaded machine", {1.0f / 60, 1.0f / 60, 1.0f / 30, 1.0f / 12, 1.0f / 60, 0.5f, 1.0f / 60, 0}, 2},
        {"the slowest", {1.0f / 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnsteeredWindow window(c.seed, c.frames);
        window.Play();
        EXPECT_EQ(window.fault, "");
        EXPECT_TRUE(window.paused);
        EXPECT_TRUE(window.revived);
        EXPECT_TRUE(window.offerRanOut);
    }
}

} // namespace
