#pragma once
// The game's sound effects: one component of the game scene that plays the effect of each game
// signal, keeps the playback time scale, follows the sound switch of the save record and hands out
// pitch offsets to plant kinds that share a gathering sound.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/presentation/audio/AudioEvent.h"

namespace engine {
class Transform;
}

namespace game {

class PlantData;
class SFXSettings;

class SoundSystem : public engine::Component {
public:
    // The effects of the sound settings, read through the audio library.
    struct Effects {
        AudioEventRef ButtonClick, HarvesterExplosion, PlantFliedSFX, PlayLevelUp, GameOverPopup,
            UnlockedLevel, SheafCollected, HarvesterFell, GiftOpen;
        std::vector<float> PitchAdjustments;
        // Loud: an event that cannot be read throws engine::AssetError.
        static Effects Load(const SFXSettings& settings);
    };

    explicit SoundSystem(engine::GameObject& owner);
    ~SoundSystem() override;

    Effects _sfxSettings;
    // The parent of effects that have no place of their own (the camera); found through the
    // listener's follower when not set.
    engine::Ref<engine::Transform> _cameraTrm;

    static inline std::unordered_map<const PlantData*, float> PitchAdjustments;
    static float GetPitchAdjustmentFor(const PlantData& plant);

    void PlaySFX(AudioEvent* event, bool ignoreTimeScale, engine::Transform* parent = nullptr);
    void PlaySFX(AudioEvent* event, const engine::Vector3& position, bool ignoreTimeScale);
    void AdjustSounds(const std::vector<PlantData*>& plants);
    void SfxOn(bool on);
    bool IsSfxOn() const { return _isSfxOn; }

    void Start() override;

private:
    engine::Transform* CameraNode();

    std::unordered_set<std::string> _buffer;
    std::vector<PlantData*> _plantRndBuffer;
    std::vector<float> _rndBuffer;
    bool _isSfxOn = true;
};

} // namespace game
