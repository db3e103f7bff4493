#pragma once
// The two authored ends of an A/B tweener.
namespace game {

enum class ABState { AState = 0, BState = 1 };

} // namespace game
