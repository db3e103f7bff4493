#pragma once
// The harvester templates, from assets/harvester/harvester.json: a HarvesterMachine with its
// Steerer and InvincibilityBlinker, a kinematic body, the body trigger collider on the "Harvester"
// layer, a spawn collider, a stand-in model with the trail anchor at its back, and a wreck of loose
// parts, and a harvest-particle emitter per plant kind. The player's and the bots' differ only in
// who drives them; both pull the truck template.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class PlantData;

class HarvesterTemplate {
public:
    static constexpr std::string_view kPath = "harvester/harvester.json";
    static constexpr std::string_view kPlayerName = "harvester/player";
    static constexpr std::string_view kBotName = "harvester/bot";

    struct WreckPart {
        engine::Vector3 Center{0};
        engine::Vector3 Size{1};
        float Mass = 1;
    };

    struct Settings {
        engine::Vector3 BodyCenter{0, 0.8f, 0};
        engine::Vector3 BodySize{2.2f, 1.6f, 3.4f};
        engine::Color ModelColor{0.9f, 0.75f, 0.2f, 1};
        engine::Vector3 TrailAnchor{0, 0, -1.8f};
        float SpawnColliderRadius = 4;
        float BodyRadius = 1;
        float WallsScanRadius = 1;
        float MaxScanDistance = 5;
        // 0 in a fresh record (layers are named at run time): Load and Parse start them at the
        // "Obstacle" and "Wall" layers before reading the file.
        std::uint32_t ObstacleMask = 0;
        std::uint32_t WallMask = 0;
        float Speed = 5;
        float LeftOverSheafSpreadDistance = 5.55f;
        float ReviveInvincibilityDuration = 2;
        float ReviveRayTestDist = 5;
        float FirstTrailOffset = 0;
        float ExtraTrailDiscardDistance = 0;
        float TrailEndPredictionDist = 4.5f;
        float ExtraTrailLength = 3.5f;
        std::string EngineSound;
        bool StartBigger = false;
        float ExtraTurningSpeed = 55;
        int BlinkCycles = 3;
        float BlinkMinAlpha = 0.3f;
        float BlinkMaxAlpha = 1;
        engine::Vector3 Epicenter{0, 0.3f, 0};
        std::vector<WreckPart> WreckParts;
    };

    // Loud: a bad file throws engine::AssetError naming the file, the JSON pointer and the problem.
    // The masks name layers, so the game's layers are defined first.
    static Settings Load(std::string_view path = kPath);
    static Settings Parse(std::string_view text, std::string_view file);

    // A harvester under `root` pulling trucks of `truckTemplate` (may be null: no trucks), with a
    // harvest burst for each of `kinds`.
    static void Build(engine::GameObject& root, const Settings& settings, const engine::Prefab* truckTemplate,
                      bool player, const std::vector<PlantData*>& kinds = {});
    // Registers the player's (kPlayerName) or the bots' (kBotName) template.
    static const engine::Prefab& Register(const Settings& settings, const engine::Prefab* truckTemplate,
                                          bool player, std::vector<PlantData*> kinds = {});
};

} // namespace game
