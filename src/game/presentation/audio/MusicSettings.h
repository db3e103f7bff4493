#pragma once
// Which music plays in which scene (authored at MusicPlayer/MusicPlayerSettings.json). Read loudly:
// a bad file throws engine::AssetError naming the file and the entry.
#include <string>
#include <string_view>
#include <vector>

#include "game/presentation/audio/AudioEvent.h"

namespace game {

struct MusicScene {
    std::string SceneId;
    AudioEventRef MusicTrack;
};

class MusicSettings {
public:
    static constexpr std::string_view kPath = "MusicPlayer/MusicPlayerSettings";
    static constexpr std::size_t MaxScenes = 32;

    float TrackFadeoutTime = 1;
    std::vector<MusicScene> MusicSceneList;

    // The track of a scene: the first entry for its id, or null.
    AudioEvent* TrackFor(std::string_view sceneId) const;

    static MusicSettings Load(std::string_view path = kPath);
    static MusicSettings Parse(std::string_view text, std::string_view file);

};

} // namespace game
