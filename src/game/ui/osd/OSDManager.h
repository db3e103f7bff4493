#pragma once
// The name plates over every running harvester. Harvesters register when they start driving and
// leave when they stop (through the harvester's services); plates come from a queue of spares made
// ahead, so a match makes no plates after its first frames. A harvester that starts while no match
// runs waits for the match's first frame. Plates move in the engine's late callbacks, which keep
// their order, so the HUD never reorders the game's update loop that drives the harvesters.
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

namespace game {

class HarvesterMachine;
class PlayerOSDUI;

class OSDManager : public engine::Component {
public:
    explicit OSDManager(engine::GameObject& owner) : engine::Component(owner) { WantUpdates(kLateUpdate); }

    // [authored]
    int m_TemplatesCount = 5;
    engine::Ref<const engine::Prefab> m_Template;
    engine::Ref<engine::RectTransform> m_Root;
    engine::Ref<engine::Canvas> m_Canvas;
    // The game camera; found in the scene at the first match when unset.
    engine::Ref<engine::Camera> m_Camera;

    static OSDManager* Instance() { return _instance.Get(); }
    static void RegisterPlayer(HarvesterMachine* harvester);
    static void UnregisterPlayer(HarvesterMachine* harvester);
    static void Clear();
    // A harvester's level rose during play: the hub hears it while a manager exists.
    static void PlayerLevelUp(HarvesterMachine* harvester);
    // Harvesters that started before any manager existed.
    static inline std::vector<engine::Ref<HarvesterMachine>> RegisteredPlayers;

    void AddPlayer(HarvesterMachine* harvester);
    void RemovePlayer(HarvesterMachine* harvester);
    void RemoveAll();
    // Creates the spare plates and adopts the early registrations; once.
    void Init();

    // The plate of `harvester`, or null.
    PlayerOSDUI* PlateOf(const HarvesterMachine* harvester) const;
    int ActiveCount() const { return static_cast<int>(_activePlayers.size()); }
    int SpareCount() const { return static_cast<int>(_inactivePlayers.size()); }
    bool MatchRunning() const { return _matchRunning; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void MakeSpares(int count);
    void Despawn(PlayerOSDUI& plate);
    engine::Camera* GameCamera();

    static inline engine::Ref<OSDManager> _instance;
    // By PlayerIndex: a bot that crashes and comes back finds its old slot free.
    std::vector<std::pair<int, engine::Ref<PlayerOSDUI>>> _activePlayers;
    std::deque<engine::Ref<PlayerOSDUI>> _inactivePlayers;
    std::vector<engine::Ref<HarvesterMachine>> _nonRunningBuffer;
    bool _matchRunning = false;
    bool _initialized = false;
    bool _cameraSearched = false;
};

} // namespace game
