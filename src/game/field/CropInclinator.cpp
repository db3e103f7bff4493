#include "game/field/CropInclinator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/field/HarvestResource.h"
#include "game/framework/ComponentLookup.h"
#include "game/records/GameConfig.h"

namespace game {

void CropInclinator::Start() {
    const GameConfig* config = GameConfig::Instance();
    const HarvestConfig& harvest = config ? config->Harvest : GameConfig::Defaults().Harvest;
    _configAngle = harvest.MaxInclinationAngle;
    _configBias = harvest.InclinationBias;
    if (_largerSideLength <= 0) {
        if (engine::Collider* area = m_InclinationArea.Get()) {
            engine::Vector3 size = area->bounds().size();
            _largerSideLength = std::max(size.x, size.z);
        }
    }
}

// Every plant under the bending area hears this every step: the remembered look-up, not a search
// through the plant's components each time.
void CropInclinator::OnTriggerStay(engine::Collider& other) {
    if (auto* resource = ComponentLookup::GetRef<HarvestResource>(other)) Incline(*resource);
}

void CropInclinator::OnTriggerExit(engine::Collider& other) {
    if (auto* resource = ComponentLookup::GetRef<HarvestResource>(other)) Release(*resource);
}

void CropInclinator::Incline(HarvestResource& resource) {
    if (!resource.CanBeInclined()) return;
    engine::Transform& root = _transform ? *_transform : transform();
    _harvesterPos = root.position();
    _harvesterPos.y = 0;
    _plantPos = resource.Position();
    _plantPos.y = 0;
    const float d = engine::math::Distance(_harvesterPos, _plantPos);
    // Without a size to measure by there is no "near": the plant stands.
    const float t =
        _largerSideLength > 0 ? engine::math::Clamp01(_configBias + (1 - d / _largerSideLength)) : 0.0f;
    angle = _configAngle * t;
    _dir = _plantPos - _harvesterPos;
    const float length = engine::math::Magnitude(_dir);
    _dir = length > 1e-5f ? _dir / length : engine::Vector3(0);
    engine::Vector3 axis = glm::cross(root.up(), _dir);
    // A plant right under the harvester's centre has no direction to lean in: AngleAxis of a zero
    // axis is no turn.
    resource.SetRotation(engine::math::AngleAxis(angle, axis) * resource.StandingRotation());
}

void CropInclinator::Release(HarvestResource& resource) {
    if (!resource.CanBeInclined()) return;
    resource.SetLocalRotation(resource.RestLocalRotation());
}

} // namespace game
