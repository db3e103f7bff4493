#pragma once
// The render module: everything game code needs to put pictures on the screen.
//
//   Mesh, MeshBuilder         triangle meshes; flat-shaded low-poly primitives        Mesh.h
//   Material, ShaderKind,     shader kind, colour, queue, properties by id;          Material.h
//   MaterialPropertyBlock,    per-renderer overrides ("_Color", "_Alpha");
//   Texture                   RGBA8 pictures
//   MeshRenderer              draws a mesh at its object                              MeshRenderer.h
//   Camera, Ray               view, projection, depth order, culling mask, picking    Camera.h
//   Light, RenderSettings     the sun with its shadow map; ambient, sky and fog       Light.h
//   InstancedBatch            thousands of copies of one mesh, chunk-culled           InstancedBatch.h
//   ParticleSystem            CPU particles drawn instanced                           ParticleSystem.h
//   CullingGroup              visibility callbacks for bounding spheres               CullingGroup.h
//   Font, TextMesh            SDF glyphs; text in the world (name plates)             Font.h, TextMesh.h
//   RenderTarget, Image       offscreen pictures and read-back pixels (PNG)           RenderTarget.h, Image.h
//   RenderDevice, FrameStats  GL state, programs, the frame, statistics, capture      RenderDevice.h
//   RenderPass, RenderPass-   the steps of each camera's frame; passes that other     RenderPass.h
//   Context, RenderPassOrder  modules register (a canvas, an overlay)
//   OffscreenContext          a GL context without the platform (tests, tools)        OffscreenContext.h
//   Frustum, BoundingSphere   culling shapes                                          Frustum.h
//
// A minimal frame, with a context current (the platform's Window, or an OffscreenContext):
//
//   auto device = RenderDevice::Create(error);
//   GameObject& cam = scene.CreateGameObject("Camera");
//   cam.AddComponent<Camera>();
//   cam.transform().SetPosition({0, 12, -10});
//   cam.transform().LookAt({0, 0, 0});
//   scene.CreateGameObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
//   GameObject& box = scene.CreateGameObject("Box");
//   box.AddComponent<MeshRenderer>(Mesh::Cube(1), Material::Create(ShaderKind::LitOpaque, {1, 0.2f, 0.2f,
//   1})); device->Render(scene); device->Capture("frame.png", error);
//
// Coordinates: Y up; seen from above with +Z up the screen, +X is on the right (see Camera.h).
// Nothing here includes GL headers; GL names appear as unsigned ints on the few internal hooks.
#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/Font.h"
#include "engine/render/Frustum.h"
#include "engine/render/Image.h"
#include "engine/render/InstancedBatch.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextMesh.h"
