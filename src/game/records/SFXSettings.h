#pragma once
// The sound effects' events and the pitch offsets handed out to plant kinds sharing a sound.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A sound event is named here, not held: the audio assets resolve the name into the event.
using SoundEventName = std::string;

class SFXSettings {
public:
    std::string_view TypeName() const { return "SFXSettings"; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const SoundEventName& ButtonClick() const { return _buttonClick; }
    const SoundEventName& HarvesterExplosion() const { return _harvesterExplosion; }
    const SoundEventName& PlantFliedSFX() const { return _plantFliedSFX; }
    const SoundEventName& PlayLevelUp() const { return _playLevelUp; }
    const SoundEventName& GameOverPopup() const { return _gameOverPopup; }
    const SoundEventName& UnlockedLevel() const { return _unlockedLevel; }
    const SoundEventName& SheafCollected() const { return _sheafCollected; }
    const SoundEventName& HarvesterFell() const { return _harvesterFell; }
    const SoundEventName& GiftOpen() const { return _giftOpen; }
    const std::vector<float>& PitchAdjustments() const { return _pitchAdjustments; }

private:
    friend class SettingsLoader;
    std::string _name;
    SoundEventName _buttonClick;
    SoundEventName _harvesterExplosion;
    SoundEventName _plantFliedSFX;
    SoundEventName _playLevelUp;
    SoundEventName _gameOverPopup;
    SoundEventName _unlockedLevel;
    SoundEventName _sheafCollected;
    SoundEventName _harvesterFell;
    SoundEventName _giftOpen;
    std::vector<float> _pitchAdjustments{-0.2f, -0.1f, 0.0f, 0.1f, 0.2f};
};

} // namespace game
