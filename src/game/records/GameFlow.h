#pragma once
// What the lower folders may ask of the game's flow without knowing the game manager that serves it:
// the manager derives from this and registers when it wakes (the first one wins, as every Instance).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "game/records/GameState.h"

namespace game {

class HarvesterMachine;

class GameFlow : public engine::Component {
public:
    using engine::Component::Component;

    static GameFlow* Instance() { return _instance.Get(); }
    // True from the start of a match's play until its game over or revive offer.
    static bool MatchRunning() { return _matchRunning; }
    static void ResetMatchRunning() { _matchRunning = false; }

    virtual GameState CurrentState() const = 0;
    virtual engine::IObservable<StateChange>& StateChanged() = 0;
    virtual void RevivePlayer() = 0;
    // Declines the open revive offer: the match ends by collision. Without an offer, nothing.
    virtual void CancelRevive() = 0;
    virtual void ShowMainMenu() = 0;
    virtual void RegisterHarvester(HarvesterMachine* harvester) = 0;
    // Seconds left of the match's round.
    virtual float RoundTime() const = 0;
    virtual HarvesterMachine* Player() const = 0;
    virtual GameOverReason LastGameOverReason() const = 0;
    // Ends a running match by timeout at the next frame (the debug tools).
    virtual void ForceTimeout() = 0;

protected:
    static void Register(GameFlow& flow) {
        if (!_instance) _instance = &flow;
    }
    static void SetMatchRunning(bool running) { _matchRunning = running; }

private:
    static inline engine::Ref<GameFlow> _instance;
    static inline bool _matchRunning = false;
};

} // namespace game
