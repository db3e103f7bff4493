#pragma once
// How a tween helper moves a value toward its end each frame (see TweenExt::DoOperation).
namespace game {

enum class TweenType { MoveTowards = 0, Lerp = 1, InOutBack = 5 };

} // namespace game
