/*
 * Reads the JSON list that pairs scenes with music and answers lookups by scene id. Load and Parse
 * differ only in where the text comes from: both fill a default-built MusicSettings through the
 * same Read, so both meet the same checks.
 */
#include "game/presentation/audio/MusicSettings.h"

#include <fmt/format.h>

#include "game/presentation/audio/AudioLibrary.h"
#include "game/presentation/audio/ReadBounded.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "MusicSettings";

void Read(JsonAssetReader& r, MusicSettings& s) {
    ReadBounded(r, "TrackFadeoutTime", s.TrackFadeoutTime, 0.0f, 30.0f);
    r.ReadObjects("MusicSceneList", [&s](JsonAssetReader& e) {
        // Tested before the entry is read, so 32 entries pass and the 33rd fails.
        if (s.MusicSceneList.size() == MusicSettings::MaxScenes)
            e.Fail("SceneId", fmt::format("more than {} scenes", MusicSettings::MaxScenes));
        MusicScene scene;
        std::string track;
        e.Require("SceneId");
        e.Read("SceneId", scene.SceneId);
        if (scene.SceneId.empty() || scene.SceneId.size() > 64)
            e.Fail("SceneId", "must be 1 to 64 characters");
        e.Require("MusicTrack");
        e.Read("MusicTrack", track);
        if (track.empty()) e.Fail("MusicTrack", "names no sound event");
        scene.MusicTrack = AudioLibrary::Load(track);
        s.MusicSceneList.push_back(std::move(scene));
    });
}
} // namespace

// Searches in authored order, so the earliest entry wins when an id is repeated. Null means the
// scene has no entry; the raw pointer gives the caller no ownership.
AudioEvent* MusicSettings::TrackFor(std::string_view sceneId) const {
    for (const MusicScene& scene : MusicSceneList)
        if (scene.SceneId == sceneId) return scene.MusicTrack.get();
    return nullptr;
}

MusicSettings MusicSettings::Load(std::string_view path) {
    MusicSettings s;
    JsonAssetReader::ReadFile(path, kOwner, [&s](JsonAssetReader& r) { Read(r, s); });
    return s;
}

MusicSettings MusicSettings::Parse(std::string_view text, std::string_view file) {
    MusicSettings s;
    JsonAssetReader::ReadText(text, file, kOwner, [&s](JsonAssetReader& r) { Read(r, s); });
    return s;
}

} // namespace game
