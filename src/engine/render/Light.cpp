/*
 * Keeps the live light list in step with a Light's enabled state and lifetime, and reads its
 * direction from its transform.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

Light::~Light() {
    render::Live().lights.Remove(this);
}

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    render::Live().lights.Add(this);
}
void Light::OnDisable() {
    render::Live().lights.Remove(this);
}

} // namespace engine
