#pragma once
// The one way into tweeny: its headers use the fixed-width integers without including <cstdint>.
// Only the tween module's sources include this.
#include <cstdint>

#include <tweeny/easing.h>
