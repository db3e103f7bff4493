#include "game/records/IdentifiedObject.h"

namespace game {

// Pure, so only kinds of identified objects are ever made; defined because derived ones call it.
IdentifiedObject::~IdentifiedObject() = default;

} // namespace game
