/*
 * Fills the settings assets from JSON. The public Load functions go through LoadAsset and the
 * Parse overloads through ParseAsset; both templates call Read, where the asset's type selects the
 * overload that knows its keys, and then name the asset after the file. Assets with key-value
 * entries share ReadLocalProperties, which fills only the authored list. The lookup behind their
 * getters is built later by PushLocalDefaults, which SettingsManager calls on waking.
 */
#include "game/records/SettingsLoader.h"

#include <filesystem>
#include <string>

#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "SettingsLoader";

std::string Stem(std::string_view file) {
    return std::filesystem::path(file).stem().string();
}

// Adds a slash only where one is needed: "config/settings" and "ui_settings.json" give
// "config/settings/ui_settings.json", while an empty directory gives the bare file name rather
// than a path from the root.
std::string Join(std::string_view directory, std::string_view file) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/') path += '/';
    path += file;
    return path;
}

void ReadLocalProperties(JsonAssetReader& r, SettingsRemoteAdapter& adapter) {
    std::vector<LocalSettingsData> list;
    bool present = r.ReadObjects("LocalProperties", [&list](JsonAssetReader& e) {
        LocalSettingsData d;
        // Only Id is required. Value fields left out keep their zero, false or empty defaults, and
        // nothing here compares SettingType with the value fields that were given.
        e.Require("Id");
        e.Read("Id", d.Id);
        e.Read("UseRemoteSettings", d.UseRemoteSettings);
        e.ReadEnum("SettingType", d.SettingType,
                   {{"Undefined", 0}, {"Float", 1}, {"Int", 2}, {"Bool", 3}, {"Long", 4}, {"String", 5}});
        e.Read("FloatValue", d.FloatValue);
        e.Read("IntValue", d.IntValue);
        e.Read("LongValue", d.LongValue);
        e.Read("BoolValue", d.BoolValue);
        e.Read("StringValue", d.StringValue);
        // Repeated ids are kept in the list; PushLocalDefaults sorts them out when it builds the
        // lookup.
        list.push_back(std::move(d));
    });
    // An absent key leaves the adapter's list alone, whereas a present but empty array replaces it
    // with an empty one.
    if (present) adapter.SetLocalProperties(std::move(list));
}
} // namespace

void SettingsLoader::Read(JsonAssetReader& r, GameSettings& s) {
    ReadLocalProperties(r, s);
    r.Read("LeaderboardSettings", s._leaderboardSettingsPath);
}

void SettingsLoader::Read(JsonAssetReader& r, UISettings& s) {
    ReadLocalProperties(r, s);
}

void SettingsLoader::Read(JsonAssetReader& r, MonetizationSettings& s) {
    ReadLocalProperties(r, s);
    r.Read("BonusPlantPercentages", s._bonusPlantPercentages);
}

// Reads no keys, but the overload must exist for the templates to compile for FXSettings, and the
// source still goes through the JSON reader.
void SettingsLoader::Read(JsonAssetReader&, FXSettings&) {}

void SettingsLoader::Read(JsonAssetReader& r, SFXSettings& s) {
    // The events have no usable default: each must name one.
    auto event = [&r](std::string_view key, SoundEventName& out) {
        r.Require(key);
        r.Read(key, out);
        if (out.empty()) r.Fail(key, "names no sound event");
    };
    event("ButtonClick", s._buttonClick);
    event("HarvesterExplosion", s._harvesterExplosion);
    event("PlantFliedSFX", s._plantFliedSFX);
    event("PlayLevelUp", s._playLevelUp);
    event("GameOverPopup", s._gameOverPopup);
    event("UnlockedLevel", s._unlockedLevel);
    event("SheafCollected", s._sheafCollected);
    event("HarvesterFell", s._harvesterFell);
    event("GiftOpen", s._giftOpen);
    // Optional, unlike the events: without the key the offsets already in the asset remain.
    r.Read("PitchAdjustments", s._pitchAdjustments);
}

// The template bodies live in this source file, so a new asset type needs its own Read overload
// plus Load and Parse wrappers here, where the templates can be instantiated.
template <class T> std::shared_ptr<T> SettingsLoader::LoadAsset(std::string_view path) {
    auto asset = std::make_shared<T>();
    JsonAssetReader::ReadFile(path, kOwner, [&asset](JsonAssetReader& r) { Read(r, *asset); });
    asset->SetName(Stem(path));
    return asset;
}

// Read into a copy and assign at the end, so a bad text leaves the asset as it was.
template <class T> void SettingsLoader::ParseAsset(std::string_view text, std::string_view file, T& into) {
    // The copy also carries the lookup already built, so after parsing into an asset in use the
    // getters keep answering with the old values until PushLocalDefaults runs again.
    T staged = into;
    JsonAssetReader::ReadText(text, file, kOwner, [&staged](JsonAssetReader& r) { Read(r, staged); });
    staged.SetName(Stem(file));
    into = std::move(staged);
}

std::shared_ptr<GameSettings> SettingsLoader::LoadGameSettings(std::string_view path) {
    return LoadAsset<GameSettings>(path);
}
std::shared_ptr<UISettings> SettingsLoader::LoadUISettings(std::string_view path) {
    return LoadAsset<UISettings>(path);
}
std::shared_ptr<MonetizationSettings> SettingsLoader::LoadMonetizationSettings(std::string_view path) {
    return LoadAsset<MonetizationSettings>(path);
}
std::shared_ptr<FXSettings> SettingsLoader::LoadFXSettings(std::string_view path) {
    return LoadAsset<FXSettings>(path);
}
std::shared_ptr<SFXSettings> SettingsLoader::LoadSFXSettings(std::string_view path) {
    return LoadAsset<SFXSettings>(path);
}

void SettingsLoader::Parse(std::string_view text, std::string_view file, GameSettings& into) {
    ParseAsset(text, file, into);
}
void SettingsLoader::Parse(std::string_view text, std::string_view file, UISettings& into) {
    ParseAsset(text, file, into);
}
void SettingsLoader::Parse(std::string_view text, std::string_view file, MonetizationSettings& into) {
    ParseAsset(text, file, into);
}
void SettingsLoader::Parse(std::string_view text, std::string_view file, FXSettings& into) {
    ParseAsset(text, file, into);
}
void SettingsLoader::Parse(std::string_view text, std::string_view file, SFXSettings& into) {
    ParseAsset(text, file, into);
}

// The first file that fails throws out of here, so the caller gets either all the references or
// none.
SettingsManager::References SettingsLoader::LoadAll(std::string_view directory) {
    SettingsManager::References refs;
    refs.GameSettings = LoadGameSettings(Join(directory, "game_settings.json"));
    refs.UISettings = LoadUISettings(Join(directory, "ui_settings.json"));
    refs.MonetizationSettings = LoadMonetizationSettings(Join(directory, "monetization_settings.json"));
    refs.FXSettings = LoadFXSettings(Join(directory, "fx_settings.json"));
    refs.SFXSettings = LoadSFXSettings(Join(directory, "sfx_settings.json"));
    return refs;
}

} // namespace game
