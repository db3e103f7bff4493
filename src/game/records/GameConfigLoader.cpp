/*
 * Fills a GameConfig from JSON, either a resource file or text in memory. Both entry points hand
 * ReadConfig to JsonAssetReader, which calls it with a reader placed on the top-level object.
 * ReadConfig asks for each field by key, and the lambdas do the same one level down for the nested
 * groups.
 */
#include "game/records/GameConfigLoader.h"

#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
// A field added to GameConfig needs a line here as well: without one its key in the file is
// reported as unknown and the default stays.
void ReadConfig(JsonAssetReader& r, GameConfig& c) {
    r.Read("RoundTime", c.RoundTime);
    // The file may hold the name or the number, so "Warning" and 3 both give 3. 0 is accepted too,
    // while 8 throws.
    r.ReadEnum("HapticResponse", c.HapticResponse,
               {{"Unknown", -1},
                {"Selection", 1},
                {"Success", 2},
                {"Warning", 3},
                {"Failure", 4},
                {"LightImpact", 5},
                {"MediumImpact", 6},
                {"HeavyImpact", 7}});
    r.ReadObject("Harvest", [&c](JsonAssetReader& h) {
        h.Read("MaxInclinationAngle", c.Harvest.MaxInclinationAngle);
        h.Read("InclinationBias", c.Harvest.InclinationBias);
        h.Read("AmountPerTruck", c.Harvest.AmountPerTruck);
        h.Read("LevelThresholds", c.Harvest.LevelThresholds);
    });
    r.ReadObject("Controls", [&c](JsonAssetReader& k) {
        k.Read("MinSpeed", c.Controls.MinSpeed);
        k.Read("MaxSpeed", c.Controls.MaxSpeed);
        k.Read("MinTurnRadius", c.Controls.MinTurnRadius);
        k.Read("MaxTurnRadius", c.Controls.MaxTurnRadius);
        k.Read("ShortSwipeDuration", c.Controls.ShortSwipeDuration);
        k.Read("ShortAngle", c.Controls.ShortAngle);
    });
    r.ReadObject("DeathSettings", [&c](JsonAssetReader& d) {
        auto& s = c.DeathSettings;
        d.Read("ShowReviveScreenAfter", s.ShowReviveScreenAfter);
        d.Read("ExplosionTime", s.ExplosionTime);
        d.Read("WreckageHideTime", s.WreckageHideTime);
        d.Read("MinExplosionForce", s.MinExplosionForce);
        d.Read("MaxExplosionForce", s.MaxExplosionForce);
        d.Read("MinCartExplosionForce", s.MinCartExplosionForce);
        d.Read("MaxCartExplosionForce", s.MaxCartExplosionForce);
        d.Read("MinExplosionRadius", s.MinExplosionRadius);
        d.Read("MaxExplosionRadius", s.MaxExplosionRadius);
    });
    r.ReadObject("Global", [&c](JsonAssetReader& g) { g.Read("ReviveTimeout", c.Global.ReviveTimeout); });
}
} // namespace

// Read into a copy (a copy never becomes Instance) and assign at the end: all or nothing.
void GameConfigLoader::Load(GameConfig& config, std::string_view path) {
    // Starts from the caller's values and not from a fresh GameConfig, so a field whose key is
    // absent comes back unchanged.
    GameConfig staged = config;
    JsonAssetReader::ReadFile(path, "GameConfigLoader",
                              [&staged](JsonAssetReader& r) { ReadConfig(r, staged); });
    // Reached only when the whole text was read; a throw above skips it.
    config = std::move(staged);
}

void GameConfigLoader::Parse(std::string_view text, std::string_view file, GameConfig& config) {
    GameConfig staged = config;
    JsonAssetReader::ReadText(text, file, "GameConfigLoader",
                              [&staged](JsonAssetReader& r) { ReadConfig(r, staged); });
    config = std::move(staged);
}

} // namespace game
