#pragma once
// The game's tuning values, with their defaults in code; the scene's GameConfigManage holds the
// authored record and everyone reads it through GameConfig::Instance() when they need a value.
#include <cstdint>
#include <vector>

#include "game/records/VibroTypes.h"

namespace game {

struct HarvestConfig {
    float MaxInclinationAngle = 10.0f; // degrees
    float InclinationBias = 0.0f;      // 0..1
    std::int64_t AmountPerTruck = 750;
    std::vector<float> LevelThresholds{0.05f, 0.1f, 0.25f};

    bool operator==(const HarvestConfig&) const = default;
};

struct ControlSettings {
    float MinSpeed = 40.0f;
    float MaxSpeed = 40.0f;
    float MinTurnRadius = 20.0f;
    float MaxTurnRadius = 20.0f;
    float ShortSwipeDuration = 0.2f; // seconds
    float ShortAngle = 5.0f;         // degrees

    bool operator==(const ControlSettings&) const = default;
};

struct HarvesterDeathSettings {
    float ShowReviveScreenAfter = 1.0f; // seconds
    float ExplosionTime = 1.5f;         // seconds
    float WreckageHideTime = 1.0f;      // seconds
    float MinExplosionForce = 20.0f;
    float MaxExplosionForce = 20.0f;
    float MinCartExplosionForce = 20.0f;
    float MaxCartExplosionForce = 20.0f;
    float MinExplosionRadius = 1.0f;
    float MaxExplosionRadius = 1.0f;

    // How long a destroyed harvester waits before its post-explosion step.
    float DeathTime() const { return ExplosionTime + WreckageHideTime; }
    // Draws from the engine's shared random source, both ends included.
    float GetHarvesterExplosionForce() const;
    float GetExplosionRadius() const;
    float GetCartExplosionForce() const;

    bool operator==(const HarvesterDeathSettings&) const = default;
};

struct GlobalVariables {
    float ReviveTimeout = 5.0f; // seconds

    bool operator==(const GlobalVariables&) const = default;
};

// Instance() is the live record constructed most recently. Only construction makes a new record:
// a copy is a snapshot of values and never becomes Instance (so `auto saved = *GameConfig::Instance()`
// cannot steal it), a move hands the moved-from record's place over to the new one (returning a
// record by value keeps it current), and assignment copies values only. When the current record is
// destroyed, Instance() falls back to the newest one still alive, or nullptr when none is.
class GameConfig {
public:
    GameConfig();
    GameConfig(const GameConfig& other) = default;
    GameConfig(GameConfig&& other) noexcept;
    GameConfig& operator=(const GameConfig& other) = default;
    GameConfig& operator=(GameConfig&& other) noexcept = default;
    ~GameConfig();

    static GameConfig* Instance();
    // The code defaults as a record that never becomes Instance: the fallback for code running without
    // a scene's record. (A `static GameConfig` of one's own would be constructed, and so become Instance.)
    static const GameConfig& Defaults();

    float RoundTime = 120.0f; // seconds
    VibroTypes HapticResponse = VibroTypes{0};
    HarvestConfig Harvest;
    ControlSettings Controls;
    HarvesterDeathSettings DeathSettings;
    GlobalVariables Global;

    bool operator==(const GameConfig&) const = default;

private:
    struct Unregistered {};
    explicit GameConfig(Unregistered) {}
};

} // namespace game
