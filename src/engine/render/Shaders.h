#pragma once
// Internal to the render module: GLSL sources of the built-in programs.
namespace engine::shaders {
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kTextFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
} // namespace engine::shaders
