#pragma once
// Harvesters in the visibility system. The harvester reaches the system through its services
// (join, leave, move); each harvester gets one visibility item that follows it, kept across pool
// uses so joining again allocates nothing.
namespace game {

class HarvesterMachine;
struct HarvesterServices;

class HarvesterVisibility {
public:
    static void Join(HarvesterMachine& harvester, float radius);
    static void Leave(HarvesterMachine& harvester);
    static void Update(HarvesterMachine& harvester);
    static bool IsVisible(const HarvesterMachine& harvester);
    // Fills the visibility entries of the harvesters' services.
    static void Install(HarvesterServices& services);
    static void ResetForTests();
};

} // namespace game
