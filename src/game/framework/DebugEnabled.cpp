/*
 * Writes the object's name to the log on enable, building the text only when logging is on.
 */
#include "game/framework/DebugEnabled.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void DebugEnabled::OnEnable() {
    if (engine::Log::Enabled()) engine::Log::Info("Object " + gameObject().name() + " enabled");
}

} // namespace game
