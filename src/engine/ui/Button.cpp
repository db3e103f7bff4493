/*
 * Raises onClick for pointer and direct clicks while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.OnNext({});
}

} // namespace engine
