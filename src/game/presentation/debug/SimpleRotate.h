#pragma once
// Spins a node at a fixed rate about the given axes: m_RPM revolutions a minute, the angle applied
// to each Euler component that m_Axis weighs in.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class SimpleRotate : public engine::Component {
public:
    explicit SimpleRotate(engine::GameObject& owner);

    engine::Ref<engine::Transform> m_Root;
    engine::Vector3 m_Axis{0, 1, 0};
    float m_RPM = 1;
    float m_Angle = 0; // degrees turned so far

    void Update() override;
};

} // namespace game
