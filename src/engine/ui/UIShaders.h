#pragma once
// Internal to the UI module: the one program that draws every widget of a canvas.
namespace engine::ui::shaders {
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
} // namespace engine::ui::shaders
