#pragma once
// The truck template, from assets/harvester/truck.json: a TruckTrail with its trigger collider on
// the "Truck" layer, a model that the grow and punch animations scale, a cargo point that carries
// any of the given plant kinds and a sheaf point. Registered in the TemplateRegistry as kName.
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "engine/tween/Easing.h"
#include "game/harvester/AnimParams.h"

namespace engine {
class GameObject;
}

namespace game {

class PlantData;

class TruckTemplate {
public:
    static constexpr std::string_view kPath = "harvester/truck.json";
    static constexpr std::string_view kName = "harvester/truck";

    struct Settings {
        float TruckLength = 3;
        engine::Vector3 ColliderCenter{0, 0.8f, 0};
        engine::Vector3 ColliderSize{1.8f, 1.6f, 2.6f};
        engine::Vector3 ModelCenter{0, 0.7f, 0};
        engine::Vector3 ModelSize{1.8f, 1.4f, 2.6f};
        engine::Color ModelColor{0.8f, 0.3f, 0.2f, 1};
        engine::Vector3 CargoPoint{0, 1.5f, 0};
        engine::Vector3 SheafSpawnPoint{0, 1, 0};
        engine::Vector3 EndConnection{0, 0.5f, -1.5f};
        float ScaleDuration = 0.5f;
        engine::Ease ScaleCurve = engine::Ease::InOutBounce;
        AnimParams Punch;
    };

    // Loud: a bad file throws engine::AssetError naming the file, the JSON pointer and the problem.
    static Settings Load(std::string_view path = kPath);
    static Settings Parse(std::string_view text, std::string_view file);

    // A truck under `root` that can carry every kind of `kinds`.
    static void Build(engine::GameObject& root, const Settings& settings,
                      const std::vector<PlantData*>& kinds);
    static const engine::Prefab& Register(const Settings& settings, std::vector<PlantData*> kinds);
};

} // namespace game
