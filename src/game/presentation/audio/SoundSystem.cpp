/*
 * Turns game signals into sound effects: the constructor subscribes handlers that pass an event to
 * PlaySFX, which gets a player from the pool and then marks whether it ignores the time scale.
 * Some signals change the shared AudioObject::TimeScale or the listener's pause instead. When
 * plants spawn, AdjustSounds rebuilds the static pitch table that GetPitchAdjustmentFor reads.
 */
#include "game/presentation/audio/SoundSystem.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/presentation/HarvesterVisibility.h"
#include "game/presentation/audio/AudioEventExt.h"
#include "game/presentation/audio/AudioLibrary.h"
#include "game/presentation/audio/AudioObject.h"
#include "game/presentation/audio/AudioSync.h"
#include "game/progress/GameData.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"
#include "game/records/SFXSettings.h"

namespace game {

SoundSystem::Effects SoundSystem::Effects::Load(const SFXSettings& s) {
    // Filled as a local and returned whole, so a load that throws part way hands back no half-read
    // set.
    Effects e;
    e.ButtonClick = AudioLibrary::Load(s.ButtonClick());
    e.HarvesterExplosion = AudioLibrary::Load(s.HarvesterExplosion());
    e.PlantFliedSFX = AudioLibrary::Load(s.PlantFliedSFX());
    e.PlayLevelUp = AudioLibrary::Load(s.PlayLevelUp());
    e.GameOverPopup = AudioLibrary::Load(s.GameOverPopup());
    e.UnlockedLevel = AudioLibrary::Load(s.UnlockedLevel());
    e.SheafCollected = AudioLibrary::Load(s.SheafCollected());
    e.HarvesterFell = AudioLibrary::Load(s.HarvesterFell());
    e.GiftOpen = AudioLibrary::Load(s.GiftOpen());
    e.PitchAdjustments = s.PitchAdjustments();
    return e;
}

SoundSystem::SoundSystem(engine::GameObject& owner) : Component(owner) {
    auto timeScale = [](float scale) { return [scale](const auto&) { AudioObject::TimeScale = scale; }; };
    Bind(Hub::GameStarted.Subscribe(timeScale(1)));
    Bind(Hub::GameplayEntered.Subscribe(timeScale(1)));
    Bind(Hub::ReviveEntered.Subscribe(timeScale(0)));
    Bind(Hub::ReviveCancelled.Subscribe(timeScale(1)));
    Bind(Hub::GameOver.Subscribe(timeScale(0)));
    // Captures which member to play, not the event itself, so the effect is read from _sfxSettings
    // when the signal fires. The settings can therefore be filled in or replaced after
    // construction; an effect still null is skipped by PlaySFX.
    auto onCamera = [this](AudioEventRef Effects::*event) {
        return [this, event](const auto&) { PlaySFX((_sfxSettings.*event).get(), true); };
    };
    Bind(Hub::PlayBtnClick.Subscribe(onCamera(&Effects::ButtonClick)));
    Bind(Hub::PlantFlied.Subscribe(onCamera(&Effects::PlantFliedSFX)));
    Bind(Hub::GameOverPopupShown.Subscribe(onCamera(&Effects::GameOverPopup)));
    Bind(Hub::LevelUnlocked.Subscribe(onCamera(&Effects::UnlockedLevel)));
    Bind(Hub::HarvesterTransitionComplete.Subscribe(onCamera(&Effects::HarvesterFell)));
    Bind(Hub::GiftOpen.Subscribe(onCamera(&Effects::GiftOpen)));
    Bind(Hub::HarvesterExploded.Subscribe([this](HarvesterMachine* h) {
        if (h && HarvesterVisibility::IsVisible(*h))
            PlaySFX(_sfxSettings.HarvesterExplosion.get(), true, &h->transform());
    }));
    Bind(Hub::PlayerLevelUp.Subscribe([this](HarvesterMachine* h) {
        if (h && h->IsPlayer()) PlaySFX(_sfxSettings.PlayLevelUp.get(), false, &h->transform());
    }));
    Bind(Hub::SheafCollected.Subscribe([this](const auto& v) {
        if (v.X1 && v.X1->IsPlayer()) PlaySFX(_sfxSettings.SheafCollected.get(), v.X2, false);
    }));
    Bind(Hub::SFXMuteStateChanged.Subscribe([this](bool on) { SfxOn(on); }));
    Bind(Hub::SpawnedPlants.Subscribe([this](const std::vector<PlantData*>* plants) {
        if (plants) AdjustSounds(*plants);
    }));
    Bind(Hub::PauseStateChanged.Subscribe([this](bool paused) {
        // With sound off the listener is already paused, and the end of a game pause must not wake
        // it.
        if (_isSfxOn) engine::AudioListener::SetPause(paused);
    }));
}

SoundSystem::~SoundSystem() = default;

void SoundSystem::Start() {
    SfxOn(GameData::data.isSfxOn);
}

void SoundSystem::SfxOn(bool on) {
    _isSfxOn = on;
    // Sound off silences everything, the music too.
    engine::AudioListener::SetPause(!on);
}

engine::Transform* SoundSystem::CameraNode() {
    // The lookup is repeated on later calls until it finds a node, so the result can be null and
    // callers must handle that.
    if (!_cameraTrm) _cameraTrm = AudioSync::Transform.Get();
    return _cameraTrm.Get();
}

void SoundSystem::PlaySFX(AudioEvent* event, bool ignoreTimeScale, engine::Transform* parent) {
    if (!event) return;
    if (!parent) parent = CameraNode();
    int clip = -1;
    // Without a parent or a camera the effect still plays, at the world origin.
    AudioObject* player = parent ? AudioEventExt::PoolPlay(*event, parent, clip)
                                 : AudioEventExt::PoolPlay(*event, engine::Vector3(0), clip);
    // The flag is written on both outcomes, true or false, so it does not depend on what the
    // player held before.
    if (player) player->IgnoreTimeScale = ignoreTimeScale;
}

void SoundSystem::PlaySFX(AudioEvent* event, const engine::Vector3& position, bool ignoreTimeScale) {
    if (!event) return;
    int clip = -1;
    if (AudioObject* player = AudioEventExt::PoolPlay(*event, position, clip))
        player->IgnoreTimeScale = ignoreTimeScale;
}

float SoundSystem::GetPitchAdjustmentFor(const PlantData& plant) {
    // Looks up without inserting: a kind that has no offset gets 0 and the table stays as
    // AdjustSounds left it.
    auto it = PitchAdjustments.find(&plant);
    return it == PitchAdjustments.end() ? 0.0f : it->second;
}

// Visits the kinds in random order. The first kind drawn for a gathering sound keeps its plain
// pitch, and each later one sharing that sound takes an offset. With offsets {0.1, -0.1} and four
// kinds on one sound, the first gets none, the next two get one offset each, and the fourth
// refills the pool and draws again.
void SoundSystem::AdjustSounds(const std::vector<PlantData*>& plants) {
    CRandom& random = AudioEvent::Random();
    PitchAdjustments.clear();
    _plantRndBuffer.assign(plants.begin(), plants.end());
    _buffer.clear();
    _rndBuffer = _sfxSettings.PitchAdjustments;
    // Each pass removes one entry from the copy, null ones included, so the copy is never empty
    // when Next is given its size.
    for (std::size_t n = 0; n < plants.size(); ++n) {
        const auto pick = static_cast<std::size_t>(random.Next(static_cast<int>(_plantRndBuffer.size())));
        PlantData* kind = _plantRndBuffer[pick];
        _plantRndBuffer.erase(_plantRndBuffer.begin() + static_cast<std::ptrdiff_t>(pick));
        if (!kind) continue;
        if (_buffer.contains(kind->GatherSound())) {
            // Offsets are drawn without replacement, so none comes up again before the pool is
            // used up, unless the settings list it twice.
            if (_rndBuffer.empty()) _rndBuffer = _sfxSettings.PitchAdjustments;
            if (_rndBuffer.empty()) {
                engine::Log::Error(
                    "SoundSystem:: plant kinds share a gathering sound but PitchAdjustments is empty");
                continue;
            }
            const auto draw = static_cast<std::size_t>(random.Next(static_cast<int>(_rndBuffer.size())));
            PitchAdjustments[kind] = _rndBuffer[draw];
            _rndBuffer.erase(_rndBuffer.begin() + static_cast<std::ptrdiff_t>(draw));
        }
        _buffer.insert(kind->GatherSound());
    }
}

} // namespace game
