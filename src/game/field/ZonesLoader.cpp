#include "game/field/ZonesLoader.h"

#include <string>

#include <fmt/format.h>

#include "engine/physics/Physics.h"
#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
std::string Label(const ZoneInfo& zone, std::size_t index) {
    return zone.m_ZoneName.empty() ? fmt::format("zone {}", index)
                                   : fmt::format("zone \"{}\"", zone.m_ZoneName);
}

void ReadWall(JsonAssetReader& r, std::string_view key, const std::string& zone,
              const ZonesLoader::WallLookup& findWall, engine::Ref<engine::Collider>& out) {
    std::string name;
    r.Read(key, name);
    if (name.empty()) return;
    engine::Collider* wall = findWall ? findWall(name) : nullptr;
    if (!wall)
        r.Fail(key, fmt::format("{} names the wall \"{}\", which the world does not have", zone, name));
    out = wall;
}
} // namespace

std::vector<ZoneInfo> ZonesLoader::ReadZones(JsonAssetReader& world, const WallLookup& findWall) {
    std::vector<ZoneInfo> zones;
    std::string outer; // label of the outer zone, once seen
    world.Require("zones");
    // Every harvester is kept inside the zones each frame; the game's fields have up to six.
    constexpr std::size_t kMaxZones = 64;
    world.ReadObjects("zones", kMaxZones, [&](JsonAssetReader& z) {
        ZoneInfo zone;
        z.Read("ZoneName", zone.m_ZoneName);
        const std::string label = Label(zone, zones.size());
        z.Read("OuterWalls", zone.m_OuterWalls);
        z.ReadEnum("ZoneType", zone.m_ZoneType, {{"Container", 1}, {"Walls", 2}});
        // A zone of no type would silently do nothing.
        if (zone.m_ZoneType != EZoneType::Container && zone.m_ZoneType != EZoneType::Walls)
            z.Fail("ZoneType", fmt::format("{} needs a ZoneType, Container or Walls", label));
        ReadWall(z, "TopWall", label, findWall, zone.m_TopWall);
        ReadWall(z, "RightWall", label, findWall, zone.m_RightWall);
        ReadWall(z, "BottomWall", label, findWall, zone.m_BottomWall);
        ReadWall(z, "LeftWall", label, findWall, zone.m_LeftWall);
        // Only the first outer zone would be used, and a second one would bound nothing.
        if (zone.m_OuterWalls && !outer.empty())
            z.Fail("OuterWalls",
                   fmt::format("{} is marked as the outer walls, but {} already is", label, outer));
        if (zone.m_OuterWalls) outer = label;
        zones.push_back(std::move(zone));
    });
    if (outer.empty()) world.Fail("zones", "no zone is marked as the outer walls (\"OuterWalls\": true)");
    return zones;
}

} // namespace game
