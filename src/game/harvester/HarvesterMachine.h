#pragma once
// One combine harvester on the field: the player's or a bot's. This is the surface the game flow
// relies on; driving, gathering, trucks and death fill it in.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class HarvesterMachine : public engine::Component {
public:
    explicit HarvesterMachine(engine::GameObject& owner) : engine::Component(owner) {}

    bool m_IsPlayer = false;
    bool m_WasRevived = false;
    bool m_StartBigger = false;

    // True for every bot, and for the player once its revive is used.
    bool WasRevivedPreviously() const { return !m_IsPlayer || m_WasRevived; }
    bool IsDead() const { return _isDead; }

    // Percent of the field's plant worth collected, 1 decimal, ties to even.
    double HarvestedAmount() const;
    std::int64_t TotalHarvested() const { return _totalHarvested; }

    // Second life of the player.
    virtual void Revive();
    // A declined revive: the chain bursts and the left-over harvest is dropped.
    virtual void ExplodeCarts();

protected:
    bool _isDead = false;
    std::int64_t _totalHarvested = 0;
};

} // namespace game
