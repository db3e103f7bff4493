#pragma once
// A level's world as its file describes it (assets/levels/worlds/*.json): walls and blocks, the
// zones made of them, where harvesters spawn, and the groups of plant places. The content code
// builds the world's template from it; WorldLoader reads and checks it.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/field/ZoneInfo.h"

namespace game {

class WorldData {
public:
    // A box standing on the ground: a border wall of the field or a block inside it.
    struct Wall {
        std::string name;
        engine::Vector2 center{0}; // x, z
        engine::Vector2 size{1};   // along x, along z
        float height = 2;
        bool block = false;
        engine::Color color;
    };
    // A zone as read, with the names of its walls (its collider slots stay empty until a copy of
    // the world has real walls to point at).
    struct Zone {
        ZoneInfo zone;
        std::string topWall, rightWall, bottomWall, leftWall;
    };
    struct SpawnDot {
        engine::Vector2 at{0};
        float course = 0; // degrees, 0 facing +z, 90 facing +x
    };
    struct Place {
        engine::Vector2 at{0};
        float angle = 0; // the tile's yaw, degrees
    };
    struct Group {
        std::string name;
        std::vector<Place> spawnDots;
    };

    std::string id;   // the file's stem
    std::string file; // for messages
    engine::Color groundColor{0.42f, 0.58f, 0.24f, 1};
    std::vector<Wall> walls; // border walls first, then blocks, as authored
    std::vector<Zone> zones;
    std::vector<SpawnDot> harvesterSpawnDots;
    std::vector<Group> groupsPlantsSpawnDots;

    const Wall* FindWall(const std::string& name) const {
        for (const auto& w : walls)
            if (w.name == name) return &w;
        return nullptr;
    }
    std::size_t PlaceCount() const {
        std::size_t n = 0;
        for (const auto& g : groupsPlantsSpawnDots) n += g.spawnDots.size();
        return n;
    }
};

} // namespace game
