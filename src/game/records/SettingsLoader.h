#pragma once
// Reads the runtime settings assets from config/settings. Loud, like every loader of authored data:
// a bad file throws engine::AssetError naming the file, the JSON pointer and the problem; an unknown
// key is a warning; a missing key keeps the code default. An asset is named after its file's stem.
#include <memory>
#include <string_view>

#include "game/records/SettingsManager.h"

namespace game {

class JsonAssetReader;

class SettingsLoader {
public:
    static constexpr std::string_view kDirectory = "config/settings";

    // The five assets of `directory` (game_settings.json, ui_settings.json, monetization_settings.json,
    // fx_settings.json, sfx_settings.json), ready for SettingsManager.
    static SettingsManager::References LoadAll(std::string_view directory = kDirectory);

    static std::shared_ptr<GameSettings> LoadGameSettings(std::string_view path);
    static std::shared_ptr<UISettings> LoadUISettings(std::string_view path);
    static std::shared_ptr<MonetizationSettings> LoadMonetizationSettings(std::string_view path);
    static std::shared_ptr<FXSettings> LoadFXSettings(std::string_view path);
    static std::shared_ptr<SFXSettings> LoadSFXSettings(std::string_view path);

    // From text; `file` names the source in messages and gives the asset its name. On a throw the
    // asset is untouched.
    static void Parse(std::string_view text, std::string_view file, GameSettings& into);
    static void Parse(std::string_view text, std::string_view file, UISettings& into);
    static void Parse(std::string_view text, std::string_view file, MonetizationSettings& into);
    static void Parse(std::string_view text, std::string_view file, FXSettings& into);
    static void Parse(std::string_view text, std::string_view file, SFXSettings& into);

private:
    template <class T> static std::shared_ptr<T> LoadAsset(std::string_view path);
    template <class T> static void ParseAsset(std::string_view text, std::string_view file, T& into);
    static void Read(JsonAssetReader& r, GameSettings& s);
    static void Read(JsonAssetReader& r, UISettings& s);
    static void Read(JsonAssetReader& r, MonetizationSettings& s);
    static void Read(JsonAssetReader& r, FXSettings& s);
    static void Read(JsonAssetReader& r, SFXSettings& s);
};

} // namespace game
