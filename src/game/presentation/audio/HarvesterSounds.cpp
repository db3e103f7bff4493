/*
 * Plugs sound callbacks into the harvester services and keeps, per machine, one player for the
 * engine and one for gathering. Install stores the events in the shared State; the first sound of
 * a machine creates its players through For, as children of its transform. PlayEngine is meant to
 * be called repeatedly, as it measures movement between calls to steer the pitch.
 */
#include "game/presentation/audio/HarvesterSounds.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/HarvesterServices.h"
#include "game/presentation/audio/AudioEventExt.h"
#include "game/presentation/audio/AudioObject.h"
#include "game/presentation/audio/SoundSystem.h"

namespace game {
namespace {
struct Players {
    engine::Ref<AudioObject> engine, gathering;
    engine::Vector3 lastPosition{0};
    float share = 1; // smoothed speed over the ground, as a share of the harvester's speed
};

struct State {
    AudioEventRef engineSound;
    std::unordered_map<const PlantData*, AudioEventRef> gather;
    std::unordered_map<const HarvesterMachine*, Players> players;
};
State& S() {
    static State s;
    return s;
}

AudioObject* MakePlayer(HarvesterMachine& h, const char* name) {
    auto& object = h.gameObject().scene().CreateGameObject(name, &h.transform());
    object.AddComponent<engine::AudioSource>();
    return &object.AddComponent<AudioObject>();
}

Players& For(HarvesterMachine& h) {
    Players& p = S().players[&h];
    // An empty engine reference means a new machine or a lost player: both players are made anew
    // and speed tracking restarts at full share.
    if (!p.engine) {
        p.engine = MakePlayer(h, "EngineAudio");
        p.gathering = MakePlayer(h, "GatheringAudio");
        p.lastPosition = h.Position();
        p.share = 1;
    }
    return p;
}
} // namespace

float HarvesterSounds::EnginePitch(float shareOfSpeed) {
    // Standing still gives 0.8, full speed 1.0, and the clamp caps the pitch at 1.05.
    return 0.8f + 0.2f * std::clamp(shareOfSpeed, 0.0f, 1.25f);
}

void HarvesterSounds::Install(HarvesterServices& services, AudioEventRef engineSound,
                              std::unordered_map<const PlantData*, AudioEventRef> gather) {
    S().engineSound = std::move(engineSound);
    S().gather = std::move(gather);
    services.playEngineSound = &PlayEngine;
    services.playGatherSound = &PlayGather;
    services.stopSounds = &Stop;
}

void HarvesterSounds::PlayEngine(HarvesterMachine& h) {
    if (!S().engineSound) return;
    Players& p = For(h);
    AudioObject* engine = p.engine.Get();
    if (!engine) return;
    const bool started = engine->IsAvailable();
    if (started) {
        AudioEventExt::SetupAndPlay(*engine, *S().engineSound);
        p.lastPosition = h.Position();
    }
    // The frame step asks before it moves: the distance since the last ask is the last frame's.
    const float dt = engine::Time::deltaTime;
    // Moves the share toward the measured one by dt * 6: at dt = 1/60 a tenth of the gap, so a
    // harvester that halts goes from 1 to 0.9 in the first frame. The cap of 1 keeps a long frame
    // from overshooting. The dt and speed tests avoid dividing by zero.
    if (!started && dt > 0 && h.Speed() > 0) {
        const float moved = engine::math::Distance(h.Position(), p.lastPosition) / dt;
        p.share += (moved / h.Speed() - p.share) * std::min(1.0f, dt * 6);
    }
    p.lastPosition = h.Position();
    // The player only offers adding to its pitch, so the difference is passed: from 1.0 to a
    // target of 0.9 it adds -0.1.
    engine->AddPitchModifier(EnginePitch(p.share) - engine->Pitch());
}

void HarvesterSounds::PlayGather(HarvesterMachine& h, const PlantData& kind) {
    // Kinds are matched by address, so they must be the same PlantData objects that Install was
    // given.
    auto it = S().gather.find(&kind);
    if (it == S().gather.end() || !it->second) return;
    AudioObject* gathering = For(h).gathering.Get();
    if (!gathering || !gathering->IsAvailable()) return;
    AudioEventExt::SetupAndPlay(*gathering, *it->second);
    gathering->AddPitchModifier(SoundSystem::GetPitchAdjustmentFor(kind));
}

void HarvesterSounds::Stop(HarvesterMachine& h) {
    // Looked up with find rather than For, so stopping a machine that never sounded creates no
    // players.
    auto it = S().players.find(&h);
    if (it == S().players.end()) return;
    if (AudioObject* engine = it->second.engine.Get()) engine->FadeOut();
    if (AudioObject* gathering = it->second.gathering.Get()) gathering->Stop();
}

void HarvesterSounds::ResetForTests() {
    S() = State{};
}

} // namespace game
