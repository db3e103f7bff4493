#pragma once
// Dresses what the match builds with the game's looks, as it appears: a harvester, when it first
// runs, gets its harvest particles, a crop-bending area and a wreck in its own colour with
// debris effects; trucks and their cargo props get the trailer and cargo models in place of their
// stand-in boxes; a new field gets its hedges and block looks, the tilled soil under its crops
// and trees beyond its walls. Each thing is dressed once; later uses cost a pointer test.
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Transform;
} // namespace engine

namespace game {

class HarvesterMachine;
class PlantData;
class PlayField;
class Prop;
class TruckTrail;

class VisualDressing : public engine::Component {
public:
    explicit VisualDressing(engine::GameObject& owner) : engine::Component(owner) {}

    // What gets dressed (tools and tests may leave parts out).
    bool dressHarvesters = true;
    bool dressTrucks = true;
    bool dressFields = true;
    bool bendCrops = true;

    void DressHarvester(HarvesterMachine& harvester);
    void DressTrucks(HarvesterMachine& harvester);
    void DressField(PlayField& field);
    // The shared emitter of a kind's harvest particles, made on first request.
    engine::ParticleSystem* EmitterFor(PlantData& kind);
    // The look of a kind's harvest particles.
    static void StyleEmitter(engine::ParticleSystem& emitter, const PlantData& kind);

    void Awake() override;

private:
    void DressTruck(TruckTrail& truck);
    void DressProp(Prop& prop, PlantData& kind);
    void DressWreck(HarvesterMachine& harvester);
    void AddScenery(PlayField& field, const engine::Bounds& walls);
    void DressCrops(PlayField& field);

    std::vector<PlantData*> _knownKinds;
    std::unordered_map<const PlantData*, engine::Ref<engine::ParticleSystem>> _emitters;
    std::unordered_map<const PlantData*, std::shared_ptr<engine::Mesh>> _cargo;
    std::map<std::pair<const PlantData*, int>, std::shared_ptr<engine::Mesh>> _crops;
    std::shared_ptr<engine::Mesh> _truck;
    engine::Vector3 _truckCenter{0}, _truckSize{0};
    std::shared_ptr<engine::Mesh> _wreckChunk;
    engine::Ref<engine::Transform> _fxRoot;
};

} // namespace game
