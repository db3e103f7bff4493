#pragma once
// A scene that can sound: the loopback device, an auto pooler with the audio player template, and
// the clock moved by hand, a frame at a time, with the audio's own frame steps.
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/LoopbackRender.h"
#include "engine/core/Core.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "game/content/ProcessState.h"
#include "game/content/SoundScene.h"
#include "game/framework/AutoPooler.h"
#include "game/framework/PoolingExt.h"
#include "game/presentation/audio/AudioLibrary.h"
#include "game/presentation/audio/AudioObject.h"
#include "game/presentation/audio/MusicPlayer.h"
#include "game/presentation/audio/SimpleAudioEvent.h"
#include "game/progress/GameData.h"

namespace audiotest {

class SoundWorld {
public:
    explicit SoundWorld(engine::AudioOutput output = engine::AudioOutput::Loopback) {
        engine::Log::SetConsoleSink(false);
        game::ProcessState::Reset(1);
        game::SoundScene::ResetForScene();
        game::AudioLibrary::Clear();
        engine::AudioDevice::Open(output);
        auto& pools = scene->CreateGameObject("Pools");
        pooler = &pools.AddComponent<game::AutoPooler>();
        pooler->AudioObjectTemplate = &playerTemplate;
    }
    ~SoundWorld() {
        scene.reset();
        game::SoundScene::ResetForScene();
        game::AudioLibrary::Clear();
        engine::AudioDevice::Close();
        game::ProcessState::Reset(1);
    }
    SoundWorld(const SoundWorld&) = delete;
    SoundWorld& operator=(const SoundWorld&) = delete;

    // An event of the given clips.
    static std::shared_ptr<game::SimpleAudioEvent>
    Event(std::vector<std::shared_ptr<engine::AudioClip>> clips, bool loop = false) {
        auto e = std::make_shared<game::SimpleAudioEvent>();
        for (auto& c : clips) e->Clips.push_back(c);
        e->Volume = {1, 1, 0, 1};
        e->_isLooping = loop;
        return e;
    }

    // One frame of `dt` on every clock, and the audio's frame steps.
    void Step(float dt) {
        engine::Time::deltaTime = engine::Time::unscaledDeltaTime = dt;
        engine::Time::time += dt;
        engine::Time::unscaledTime += dt;
        scene->RunPendingStarts();
        game::AudioObject::UpdateAll(dt);
        if (game::MusicPlayer* music = game::MusicPlayer::Instance()) music->Tick();
    }
    Mix Play(float seconds) {
        return Render(seconds, [this](float dt) { Step(dt); });
    }

    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Sound");
    game::AutoPooler* pooler = nullptr;
    engine::Prefab playerTemplate{"audio/AudioObject", [](engine::GameObject& root) {
                                      root.AddComponent<engine::AudioSource>();
                                      root.AddComponent<game::AudioObject>();
                                  }};
};

} // namespace audiotest
