#include "game/presentation/debug/SimpleRotate.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace game {

SimpleRotate::SimpleRotate(engine::GameObject& owner) : engine::Component(owner) {
    WantUpdates(kUpdate);
}

void SimpleRotate::Update() {
    // One revolution a minute is 6 degrees a second.
    m_Angle += m_RPM * 6 * engine::Time::deltaTime;
    if (engine::Transform* root = m_Root.Get()) root->SetLocalRotation(engine::math::Euler(m_Axis * m_Angle));
}

} // namespace game
