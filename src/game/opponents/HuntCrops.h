#pragma once
// Action: heads for standing crops. Twelve rays around the harvester look for the nearest crop in
// each direction; a direction with a wall or a chain close ahead is out, open ground ahead counts
// for a little (a harvester that turns slowly needs room), and turning costs a little, so the
// harvester mows straight on while there is crop ahead and swings round to the nearest crop when
// it runs out. With a traffic horizon it also follows its own wheel into each direction (turning
// as its steerer turns it) against every chain standing there and every other harvester driving
// straight on: a direction that brings it near either within the horizon is out too, the sooner
// the worse. Always Running.
#include <vector>

#include "engine/math/Math.h"
#include "game/opponents/AIAction.h"
#include "game/opponents/LayerMask.h"

namespace game {

class HarvesterMachine;
class TruckPart;

class HuntCrops : public AIAction {
public:
    static constexpr int ProbeCount = 12;

    LayerMask CropMask;
    LayerMask WallMask;
    LayerMask ChainMask;
    engine::bt::Shared<float> CropRange = 25.0f;
    engine::bt::Shared<float> WallClearance = 10.0f;
    // How far the wall rays look; the open share of it is worth up to OpenWeight.
    engine::bt::Shared<float> WallRange = 40.0f;
    engine::bt::Shared<float> OpenWeight = 0.3f;
    engine::bt::Shared<float> ChainClearance = 8.0f;
    // Score lost by turning all the way round (a crop at the ray's end scores 0, one touching 1).
    engine::bt::Shared<float> TurnCost = 0.25f;
    // Score kept by the direction chosen last, so two equal choices do not flicker.
    engine::bt::Shared<float> Keep = 0.1f;
    engine::bt::Shared<float> ProbeHeight = 0.5f;
    // Seconds of other harvesters' driving foreseen (0: none; at most kLongestHorizon), how near
    // their heads or chains counts as meeting them, and how far off a harvester is still looked at.
    static constexpr float kLongestHorizon = 10.0f;
    engine::bt::Shared<float> TrafficHorizon = 0.0f;
    engine::bt::Shared<float> TrafficClearance = 5.0f;
    engine::bt::Shared<float> TrafficRange = 45.0f;

    void BindParams(engine::bt::Params& params) override;
    void Setup(const engine::bt::TaskContext& context) override;
    engine::bt::Status Update() override;

    // How good heading off `relativeAngle` degrees from the harvester's forward is; see above.
    float Score(const engine::Vector3& origin, const engine::Vector3& direction, float relativeAngle) const;
    float LastCourse() const { return _lastCourse; }
    // Seconds until the harvester, turning from its course toward `course`, comes within the
    // clearance of the traffic read at the last Update; negative when it does not within the horizon.
    float TimeToTraffic(const HarvesterMachine& self, float course) const;

private:
    struct Traffic {
        engine::Vector3 position{0}; // flat
        engine::Vector3 velocity{0}; // flat; trucks stand
    };
    // The horizon actually foreseen: TrafficHorizon up to kLongestHorizon, 0 for none (nan too).
    float ForeseenHorizon() const;
    void ReadTraffic(const HarvesterMachine& self);

    float _lastCourse = -1.0f; // none yet
    std::vector<Traffic> _traffic;
    std::vector<TruckPart*> _near;
};

} // namespace game
