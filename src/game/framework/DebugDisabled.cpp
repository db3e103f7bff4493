/*
 * Writes the object's name to the log on disable, building the text only when logging is on.
 */
#include "game/framework/DebugDisabled.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void DebugDisabled::OnDisable() {
    if (engine::Log::Enabled()) engine::Log::Info("Disabled object " + gameObject().name());
}

} // namespace game
