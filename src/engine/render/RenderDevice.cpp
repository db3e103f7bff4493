// [SECTION] index
//   GL lifetime helpers  deferred deletes, context generations, constant instance attributes
//   Programs             compile and link, uniform locations
//   Passes               the registered passes of every camera's frame
//   Frame                cameras, shadow pass, draw lists, draws
//   Read back            ReadPixels, Capture
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/CullView.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/GpuResources.h"
#include "engine/render/InstancedBatch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextMesh.h"

namespace engine {

// [SECTION] GL lifetime helpers

namespace render {
// One registry for the whole process, built on the first call. Components of all scenes sit in it
// together, which is why the frame code below filters each list with InScene.
Registry& Live() {
    static Registry r;
    return r;
}
} // namespace render

namespace gl {
namespace {
// GL names waiting to be deleted, with the stamp of the context they belong to. The generation
// starts at 1, so a holder whose stamp is still 0 matches no context.
struct Lifetime {
    std::uint32_t generation = 1;
    bool deviceAlive = false;
    std::vector<GLuint> buffers, arrays, textures;
};
Lifetime& L() {
    static Lifetime l;
    return l;
}
} // namespace

std::uint32_t ContextGeneration() {
    return L().generation;
}
// Starts a new context's numbering. The queued names are dropped without a GL call, since they
// belong to the context being left and the same numbers may mean other objects in the next one.
void BumpContextGeneration() {
    auto& l = L();
    ++l.generation;
    l.buffers.clear();
    l.arrays.clear();
    l.textures.clear();
}
bool DeviceAlive() {
    return L().deviceAlive;
}
void SetDeviceAlive(bool alive) {
    L().deviceAlive = alive;
}
// Only queues the name; the GL call waits for FlushDeferredDeletes, so an owner can be destroyed
// where no context is current. Name 0, a stamp from another generation and a name given up while
// no device lives are ignored: after a context change the number may already belong to somebody
// else's buffer.
void DeferDeleteBuffer(GLuint name, std::uint32_t generation) {
    if (name && generation == L().generation && L().deviceAlive) L().buffers.push_back(name);
}
void DeferDeleteVertexArray(GLuint name, std::uint32_t generation) {
    if (name && generation == L().generation && L().deviceAlive) L().arrays.push_back(name);
}
void DeferDeleteTexture(GLuint name, std::uint32_t generation) {
    if (name && generation == L().generation && L().deviceAlive) L().textures.push_back(name);
}
// Needs the context current. RenderScene calls it at the start of a render and the device's
// destructor calls it last. Each kind goes in one GL call, and clear() keeps the vectors' capacity
// for the next round.
void FlushDeferredDeletes() {
    auto& l = L();
    if (!l.buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(l.buffers.size()), l.buffers.data());
    if (!l.arrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(l.arrays.size()), l.arrays.data());
    if (!l.textures.empty()) glDeleteTextures(static_cast<GLsizei>(l.textures.size()), l.textures.data());
    l.buffers.clear();
    l.arrays.clear();
    l.textures.clear();
}

// Does something only in an AddressSanitizer build. It keeps the GL driver's libraries mapped
// until the process ends, so that the leak report can still name the driver's stack frames after
// the context has closed them.
void PinDriverForLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD takes hold of a library that is already loaded and loads nothing new;
            // RTLD_NODELETE then keeps it mapped whatever is closed later. The handle is not
            // needed, so it is dropped.
            if (name.find("_dri.so") != std::string_view::npos ||
                name.find("libgallium") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // A result other than 0 would end the walk at the first library.
            return 0;
        },
        nullptr);
#endif
}

// Works on the vertex array that is bound now. Buffer 0 switches the four instance attributes off,
// and the shader then reads the constant values from SetConstantInstanceAttribs instead.
void BindInstanceAttribs(GLuint buffer) {
    GLuint slots[4] = {kInstanceRow0, kInstanceRow1, kInstanceRow2, kInstanceColor};
    if (buffer == 0) {
        for (GLuint s : slots) glDisableVertexAttribArray(s);
        return;
    }
    // glVertexAttribPointer records whichever buffer is bound here, so this has to come before the
    // pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(PackedInstance);
    for (int r = 0; r < 3; ++r) {
        glEnableVertexAttribArray(slots[r]);
        // Each matrix row is one vec4 of 16 bytes: row 2 starts 32 bytes after the start of
        // `rows`.
        glVertexAttribPointer(
            slots[r], 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offsetof(PackedInstance, rows) + sizeof(float) * 4 * r));
        // Divisor 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(slots[r], 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(kInstanceColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedInstance, color)));
    glVertexAttribDivisor(kInstanceColor, 1);
}

// The identity matrix as three rows, and white: what a mesh drawn without instancing reads. These
// values belong to the context and not to a vertex array, so one call serves all plain draws until
// an instanced draw may have disturbed them.
void SetConstantInstanceAttribs() {
    glVertexAttrib4f(kInstanceRow0, 1, 0, 0, 0);
    glVertexAttrib4f(kInstanceRow1, 0, 1, 0, 0);
    glVertexAttrib4f(kInstanceRow2, 0, 0, 1, 0);
    glVertexAttrib4f(kInstanceColor, 1, 1, 1, 1);
}

} // namespace gl

// [SECTION] Programs

namespace {

// DrawBatch uploads a chunk's data as raw bytes and reads them with PackedInstance's stride and
// offsets. The field order of the two types therefore has to agree as well as their size.
static_assert(sizeof(InstancedBatch::InstanceData) == sizeof(gl::PackedInstance));

// Uniform locations of a program; -1 where a program lacks one (GL ignores those).
struct Program {
    GLuint id = 0;
    GLint viewProj = -1, model = -1, shadowMatrix = -1, shadowNormalOffset = -1;
    GLint color = -1, alpha = -1, emission = -1, unlit = -1, useTexture = -1, mainTex = -1;
    GLint lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
    GLint shadowMap = -1, shadowStrength = -1, shadowTexel = -1, shadowDistance = -1;
    GLint cameraPos = -1, fogColor = -1, fog = -1;
    GLint outlineColor = -1, outlineWidth = -1;
    GLint invViewProj = -1, skyTop = -1, skyHorizon = -1;

    // The per-draw values as last uploaded (NaN before the first): an unchanged one is not sent again.
    struct Uploaded {
        // NaN equals nothing, itself included, so the first comparison in Upload fails and the
        // value is sent. Matrix4{kNone} has NaN on its diagonal only, which is enough to make the
        // whole matrix unequal.
        static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
        Matrix4 model{kNone};
        Vector4 color{kNone}, outlineColor{kNone};
        Vector3 emission{kNone};
        float alpha = kNone, unlit = kNone, useTexture = kNone, shadowStrength = kNone, outlineWidth = kNone;
    } uploaded;

    // Links the program and looks its uniforms up once, so drawing needs no lookups by name. On
    // failure id is 0 and the locations stay -1. On success the program is left in use.
    bool Build(const char* vs, const char* fs, std::string& error) {
        id = gl::LinkProgram(vs, fs, "RenderDevice", error);
        if (!id) return false;
        auto at = [this](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = at("u_ViewProj");
        model = at("u_Model");
        shadowMatrix = at("u_ShadowMatrix");
        shadowNormalOffset = at("u_ShadowNormalOffset");
        color = at("u_Color");
        alpha = at("u_Alpha");
        emission = at("u_Emission");
        unlit = at("u_Unlit");
        useTexture = at("u_UseTexture");
        mainTex = at("u_MainTex");
        lightDir = at("u_LightDir");
        lightColor = at("u_LightColor");
        ambientSky = at("u_AmbientSky");
        ambientGround = at("u_AmbientGround");
        shadowMap = at("u_ShadowMap");
        shadowStrength = at("u_ShadowStrength");
        shadowTexel = at("u_ShadowTexel");
        shadowDistance = at("u_ShadowDistance");
        cameraPos = at("u_CameraPos");
        fogColor = at("u_FogColor");
        fog = at("u_Fog");
        outlineColor = at("u_OutlineColor");
        outlineWidth = at("u_OutlineWidth");
        invViewProj = at("u_InvViewProj");
        skyTop = at("u_SkyTop");
        skyHorizon = at("u_SkyHorizon");
        // glUniform1i writes to the program in use. The sampler units are program state, so
        // setting them here once is enough: unit 0 for the main texture, unit 1 for the shadow map
        // that DrawItems binds.
        glUseProgram(id);
        if (mainTex >= 0) glUniform1i(mainTex, 0);
        if (shadowMap >= 0) glUniform1i(shadowMap, 1);
        return true;
    }
};

// Sent on each call without comparing. It serves the values that change per camera; those that
// change per draw go through Upload.
void SetMatrix(GLint loc, const Matrix4& m) {
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
// A per-draw uniform, sent only when it differs from what `last` says the program holds.
void Upload(GLint loc, Matrix4& last, const Matrix4& m) {
    // The program that owns `loc` and `last` must be in use. Otherwise another program would
    // receive the value while `last` claims this one holds it, and later draws would skip the
    // upload.
    if (loc < 0 || last == m) return;
    glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
    last = m;
}
void Upload(GLint loc, Vector4& last, const Vector4& v) {
    if (loc < 0 || last == v) return;
    glUniform4f(loc, v.x, v.y, v.z, v.w);
    last = v;
}
void Upload(GLint loc, Vector3& last, const Vector3& v) {
    if (loc < 0 || last == v) return;
    glUniform3f(loc, v.x, v.y, v.z);
    last = v;
}
void Upload(GLint loc, float& last, float v) {
    if (loc < 0 || last == v) return;
    glUniform1f(loc, v);
    last = v;
}
// Sends red, green and blue times `scale`, and leaves alpha out. The scale lets a light's or the
// ambient intensity go in with the colour as one uniform.
void SetColor3(GLint loc, Color c, float scale = 1) {
    if (loc >= 0) glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}

// The registry mixes the components of all scenes, so both the owner and the enabled state are
// tested.
bool InScene(const Component& c, const Scene& scene) {
    return &c.gameObject().scene() == &scene && c.isActiveAndEnabled();
}
bool InMask(const Component& c, std::uint32_t mask) {
    return (mask & Layers::Mask(c.gameObject().layer())) != 0;
}

enum class ItemType : std::uint8_t { Renderer, Batch, Particles, Text };

// One draw of the current camera. The pointers are borrowed from the registry's components and
// their materials, and the list is rebuilt for each camera, so nothing may destroy those between
// CollectItems and the last pass.
struct DrawItem {
    int queue;
    // Squared distance to the camera. It is only compared with other items', so the square root is
    // saved.
    float distance;
    ItemType type;
    // `type` tells what this points at; DrawOne casts it back accordingly, so the two must be set
    // together.
    const void* object;
    Material* material;
    int subMesh;
};

// Blended queues draw after the opaque ones, far to near.
bool BlendedQueue(int queue) {
    // A queue of exactly AlphaTest + 50 still counts as opaque; the next one up is sorted far to
    // near.
    return queue > RenderQueue::AlphaTest + 50;
}

// [SECTION] Passes

// The device's own passes draw its draw list; the rest are registered.
enum class OwnPass : std::uint8_t { None, Opaque, Transparent };

// One step of a camera's frame. `pass` is called only when `own` is None; the device's two own
// entries carry an empty function, and calling that would throw.
struct PassEntry {
    int id;
    int order;
    std::string name;
    RenderPass pass;
    OwnPass own;
};

struct PassList {
    std::vector<PassEntry> entries;
    int nextId = 1;
    bool running = false; // the entries are being walked: leave them be
    // upper_bound puts the new entry behind those of equal order, so passes of the same order run
    // as they were registered. One registered with the Opaque order runs right after the device's
    // own opaque draws.
    void Insert(int order, std::string name, RenderPass pass, OwnPass own) {
        auto at = std::upper_bound(entries.begin(), entries.end(), order,
                                   [](int o, const PassEntry& e) { return o < e.order; });
        entries.insert(at, {nextId++, order, std::move(name), std::move(pass), own});
    }
};

// Shared by all devices of the process. The two own passes go in first and take the ids 1 and 2,
// so the first registered pass gets 3.
PassList& Passes() {
    static PassList list = [] {
        PassList l;
        l.Insert(RenderPassOrder::Opaque, "opaque", {}, OwnPass::Opaque);
        l.Insert(RenderPassOrder::Transparent, "transparent", {}, OwnPass::Transparent);
        return l;
    }();
    return list;
}

} // namespace

// Returns the id to hand to UnregisterPass, or 0 if the pass was refused. Ids start at 1, so 0 is
// not a valid one.
int RenderDevice::RegisterPass(int order, std::string name, RenderPass pass) {
    PassList& l = Passes();
    // While RenderCamera walks the entries, an insertion could move the vector's storage from
    // under the loop, along with the function being run.
    if (l.running || !pass) {
        Log::Errorf("RenderDevice:: pass \"{}\" not registered: {}", name,
                    l.running ? "register it outside a pass" : "it has no function");
        return 0;
    }
    l.Insert(order, std::move(name), std::move(pass), OwnPass::None);
    // Insert has already moved the counter on: when the new pass got 3, nextId is 4.
    return l.nextId - 1;
}

void RenderDevice::UnregisterPass(int id) {
    PassList& l = Passes();
    // Matching `own` as well keeps the device's opaque and transparent passes from being removed
    // by id. An unknown id is ignored without a message.
    auto it = std::find_if(l.entries.begin(), l.entries.end(),
                           [id](const PassEntry& e) { return e.id == id && e.own == OwnPass::None; });
    if (it == l.entries.end()) return;
    // Erasing now could destroy the function that is making this very call, and would shift the
    // entries under the running loop.
    if (l.running) {
        Log::Errorf("RenderDevice:: pass \"{}\" kept: unregister it outside a pass", it->name);
        return;
    }
    l.entries.erase(it);
}

// [SECTION] Frame

struct RenderDevice::Impl {
    Program surface, text, depth, sky;
    // Core profile GL draws nothing without a vertex array bound. The sky triangle has no vertex
    // data, so it binds this empty one.
    GLuint emptyArray = 0;
    GLuint shadowFbo = 0, shadowTex = 0, dummyShadowTex = 0;
    // Side length of the shadow texture, 0 until the first one is complete. RenderShadowMap
    // allocates again only when the wanted size differs.
    int shadowSize = 0;
    int drawableW = 1, drawableH = 1;
    // Where the last render went, for ReadPixels; null stands for the window. The pointer is
    // borrowed, so the target has to live until the last ReadPixels that follows its render.
    const RenderTarget* lastTarget = nullptr;
    int lastW = 0, lastH = 0;
    FrameStats stats;
    std::string info;
    // Set when the constant instance attributes may have been disturbed: by an instanced draw, by
    // another pass or at the start of a frame. EnsureConstants sets them again before the next
    // plain draw.
    bool constantsDirty = true;

    const Light* frameLight = nullptr; // the sun, while a frame renders

    // Blending (with depth writes off) and face culling as DrawOne last set them; unknown (-1) at the
    // start of each run of draws, since the passes between may change them.
    struct DrawState {
        int blend = -1, cull = -1;
        void Forget() { blend = cull = -1; }
    } state;

    // Reused every frame: the steady state allocates nothing.
    std::vector<Camera*> cameras;
    std::vector<DrawItem> items;
    std::vector<gl::PackedInstance> scratch;
    std::vector<Bounds> rendererBounds;     // the shadow pass's, by registry slot
    std::vector<std::uint8_t> regionInView; // of the batch being drawn

    // Per camera.
    GLuint cameraFbo = 0;
    int viewport[4] = {0, 0, 1, 1};
    std::size_t opaqueEnd = 0; // items before it are in opaque queues
    Matrix4 view{1}, proj{1}, viewProj{1};
    Vector3 cameraPos{0};
    Quaternion cameraRot{1, 0, 0, 0};
    Frustum frustum{};
    // Points at `frustum` above, so it follows each camera without being rebuilt. It also ties an
    // Impl to its address: a copied or moved Impl would cull with the old object's frustum.
    const render::CullView cameraView{&frustum, nullptr, nullptr, {}, {}, 0, 0};
    Matrix4 shadowMatrix{1};
    bool shadowReady = false;
    float shadowStrength = 0;
    float shadowDistance = 0;
    float shadowTexel = 0;
    // Width of one shadow map texel in world units, from RenderShadowMap. SetFrameUniforms derives
    // the normal offset from it.
    float worldTexel = 0;

    void RenderScene(RenderDevice& self, Scene& scene, GLuint fbo, int width, int height);
    void RenderCamera(RenderDevice& self, Scene& scene, int index, Light* light, GLuint fbo, int w, int h);
    void ClearCamera(const Camera& cam, const RenderSettings& s);
    void CollectItems(Scene& scene, std::uint32_t mask);
    void DrawItems(std::size_t begin, std::size_t end);
    void DrawOne(const DrawItem& it, Program& p);
    bool RenderShadowMap(Scene& scene, Camera& cam, Light& light);
    void SetFrameUniforms(const Program& p, const RenderSettings& s, const Light* light);
    void ApplyMaterial(Program& p, const Material& m, const MaterialPropertyBlock* block, bool receive);
    // `f`: the view that culls the mesh's pieces (nullptr: draw it whole).
    void DrawRenderer(const MeshRenderer& r, int sub, Program& p, bool shadowPass, const render::CullView* f);
    void DrawBatch(InstancedBatch& b, const render::CullView& f, bool shadowPass);
    void DrawParticles(ParticleSystem& ps);
    void DrawText(TextMesh& t);
    // Called before each draw that has no instance buffer; without it the mesh could be placed or
    // tinted by leftovers of an instanced draw.
    void EnsureConstants() {
        if (constantsDirty) {
            gl::SetConstantInstanceAttribs();
            constantsDirty = false;
        }
    }
    // A shadow draw counts in drawCalls as well as in shadowDrawCalls, so the camera's own draws
    // are the difference of the two.
    void CountDraw(long triangles, long instances, bool shadowPass) {
        ++stats.drawCalls;
        if (shadowPass) ++stats.shadowDrawCalls;
        stats.triangles += triangles;
        stats.instances += instances;
    }
};

RenderDevice::RenderDevice() : _impl(std::make_unique<Impl>()) {}

// Needs the new context current. Returns null and fills `error` if the GL version is too low or a
// program does not link.
std::unique_ptr<RenderDevice> RenderDevice::Create(std::string& error) {
    // epoxy reports the version as ten times major plus minor, so 33 is GL 3.3.
    if (epoxy_gl_version() < 33) {
        error =
            "RenderDevice:: GL 3.3 core is needed; the context offers " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    gl::PinDriverForLeakChecks();
    // Comes before the first GL object is made, so that names from an earlier context no longer
    // match the generation.
    gl::BumpContextGeneration();
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    Impl& i = *d->_impl;
    // The chain stops at the first program that fails. Returning then destroys the half-built
    // device, and its destructor deletes the programs that did link.
    if (!i.surface.Build(shaders::kSurfaceVertex, shaders::kSurfaceFragment, error) ||
        !i.text.Build(shaders::kSurfaceVertex, shaders::kTextFragment, error) ||
        !i.depth.Build(shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !i.sky.Build(shaders::kSkyVertex, shaders::kSkyFragment, error))
        return nullptr;
    glGenVertexArrays(1, &i.emptyArray);
    // A 1x1 lit shadow map stands in when the pass is off, so the sampler always has a depth texture.
    glGenTextures(1, &i.dummyShadowTex);
    glBindTexture(GL_TEXTURE_2D, i.dummyShadowTex);
    float one = 1;
    // Depth 1 is the far end, and the default comparison is less-or-equal, so any reference depth
    // up to 1 passes and counts as lit.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // The default minification filter expects mipmaps. With this single level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    i.info = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " | " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // GL sets the viewport to the window's size when a context is first made current, which gives
    // a starting size until SetDrawableSize is called.
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    i.drawableW = std::max(1, viewport[2]);
    i.drawableH = std::max(1, viewport[3]);
    // Last, once everything has been built: from here on deferred deletes are queued instead of
    // dropped.
    gl::SetDeviceAlive(true);
    Log::Infof("RenderDevice:: {}", i.info);
    return d;
}

// The context must still be current. The queue is flushed first, while its names are valid; once
// the device is marked dead, names given up later are dropped.
RenderDevice::~RenderDevice() {
    Impl& i = *_impl;
    gl::FlushDeferredDeletes();
    for (Program* p : {&i.surface, &i.text, &i.depth, &i.sky})
        if (p->id) glDeleteProgram(p->id);
    if (i.emptyArray) glDeleteVertexArrays(1, &i.emptyArray);
    if (i.shadowFbo) glDeleteFramebuffers(1, &i.shadowFbo);
    if (i.shadowTex) glDeleteTextures(1, &i.shadowTex);
    if (i.dummyShadowTex) glDeleteTextures(1, &i.dummyShadowTex);
    gl::SetDeviceAlive(false);
    // Whatever still holds GL names made here must not delete them through a later context.
    gl::BumpContextGeneration();
}

// Clamped to 1, so a minimised window of 0 by 0 renders as 1 by 1 and the aspect ratio has no zero
// to divide by.
void RenderDevice::SetDrawableSize(int width, int height) {
    _impl->drawableW = std::max(1, width);
    _impl->drawableH = std::max(1, height);
}
int RenderDevice::drawableWidth() const {
    return _impl->drawableW;
}
int RenderDevice::drawableHeight() const {
    return _impl->drawableH;
}
const FrameStats& RenderDevice::stats() const {
    return _impl->stats;
}
const std::string& RenderDevice::driverInfo() const {
    return _impl->info;
}

void RenderDevice::Render(Scene& scene) {
    _impl->lastTarget = nullptr;
    _impl->RenderScene(*this, scene, 0, _impl->drawableW, _impl->drawableH);
}

// Resolve comes after the last camera because ReadPixels reads the resolved framebuffer, not the
// one drawn to. The target's address is kept for that.
void RenderDevice::Render(Scene& scene, RenderTarget& target) {
    _impl->lastTarget = &target;
    _impl->RenderScene(*this, scene, target.drawFramebuffer(), target.width(), target.height());
    target.Resolve();
}

void RenderDevice::Finish() const {
    glFinish();
}

// The system holds this device and the scene by reference, so both must outlive its place in the
// frame loop. The number returned is FrameLoop's.
int RenderDevice::AddToFrameLoop(Scene& scene, int order) {
    return FrameLoop::AddSystem(
        Stage::Render, [this, &scene](float) { Render(scene); }, order);
}

// Renders one scene into `fbo`: picks the cameras and the light, then runs RenderCamera for each
// camera in depth order. A later camera draws over an earlier one wherever their rectangles
// overlap.
void RenderDevice::Impl::RenderScene(RenderDevice& self, Scene& scene, GLuint fbo, int width, int height) {
    gl::FlushDeferredDeletes();
    // Reset per call, so after rendering two scenes in one frame stats() describes the second
    // alone.
    stats = {};
    lastW = width;
    lastH = height;
    constantsDirty = true;

    cameras.clear();
    for (Camera* c : render::Live().cameras.items)
        if (InScene(*c, scene)) cameras.push_back(c);
    // By depth, in registration order among equals; a handful of cameras, sorted in place.
    for (std::size_t k = 1; k < cameras.size(); ++k)
        for (std::size_t j = k; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    // One light is used per render: the most intense one active in the scene. The comparison is
    // strict, so among equals the first registered wins.
    Light* light = nullptr;
    for (Light* l : render::Live().lights.items)
        if (InScene(*l, scene) && (!light || l->intensity > light->intensity)) light = l;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // With no camera there is nobody to clear the target, and the previous picture would stay.
    if (cameras.empty()) {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Kept for the length of the frame so that a pass calling DrawRenderers without a light gets
    // the scene's own.
    frameLight = light;
    for (std::size_t k = 0; k < cameras.size(); ++k)
        RenderCamera(self, scene, static_cast<int>(k), light, fbo, width, height);
    frameLight = nullptr;
    stats.cameras = static_cast<int>(cameras.size());
    // Unbound so that an index buffer bound by other code later is not recorded in the last mesh's
    // vertex array.
    glBindVertexArray(0);
}

// Sends what stays the same for all draws of a camera. It reads viewProj, shadowMatrix, cameraPos
// and worldTexel from this object, so those must be set first. It leaves `p` in use.
void RenderDevice::Impl::SetFrameUniforms(const Program& p, const RenderSettings& s, const Light* light) {
    glUseProgram(p.id);
    SetMatrix(p.viewProj, viewProj);
    SetMatrix(p.shadowMatrix, shadowMatrix);
    // Pushing the lookup out along the normal by about a texel removes acne on faces turned from the sun.
    if (p.shadowNormalOffset >= 0) glUniform1f(p.shadowNormalOffset, worldTexel * 1.5f);
    if (p.cameraPos >= 0) glUniform3f(p.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    if (light) {
        // The shader gets the direction toward the light, the opposite of the way the light
        // shines.
        Vector3 toLight = -math::Normalized(light->direction());
        if (p.lightDir >= 0) glUniform3f(p.lightDir, toLight.x, toLight.y, toLight.z);
        SetColor3(p.lightColor, light->color, light->intensity);
    } else {
        // Without a light the direction is still a unit vector, pointing up, and the black colour
        // takes away its effect.
        if (p.lightDir >= 0) glUniform3f(p.lightDir, 0, 1, 0);
        SetColor3(p.lightColor, {0, 0, 0, 1});
    }
    SetColor3(p.ambientSky, s.ambientSky, s.ambientIntensity);
    SetColor3(p.ambientGround, s.ambientGround, s.ambientIntensity);
    if (p.shadowTexel >= 0)
        glUniform1f(p.shadowTexel, shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0);
    if (p.shadowDistance >= 0) glUniform1f(p.shadowDistance, std::max(1.0f, shadowDistance));
    SetColor3(p.fogColor, s.fogColor);
    if (p.fog >= 0) {
        // Sent as start and inverse range: fog from 20 to 120 gives a range of 100 and sends 0.01.
        // If the end is not beyond the start, the range is held at 0.01, so there is no division
        // by zero and the fog sets in almost at once.
        float range = std::max(0.01f, s.fogEnd - s.fogStart);
        glUniform3f(p.fog, s.fogStart, 1.0f / range, s.fog ? 1.0f : 0.0f);
    }
}

// Renders one camera. The order matters: matrices and frustum first, as everything else reads
// them; then the shadow map, which binds its own framebuffer; then the clear, which binds the
// camera's again; then the draw list, the uniforms and the passes.
void RenderDevice::Impl::RenderCamera(RenderDevice& self, Scene& scene, int index, Light* light, GLuint fbo,
                                      int width, int height) {
    Camera& cam = *cameras[static_cast<std::size_t>(index)];
    cameraFbo = fbo;
    // cam.rect is in fractions of the target: x 0.5 on a target 1920 wide starts at pixel 960. The
    // fractions are cut off, and the size is kept at 1 or more so that the aspect ratio stays
    // finite.
    viewport[0] = static_cast<int>(cam.rect.x * static_cast<float>(width));
    viewport[1] = static_cast<int>(cam.rect.y * static_cast<float>(height));
    viewport[2] = std::max(1, static_cast<int>(cam.rect.z * static_cast<float>(width)));
    viewport[3] = std::max(1, static_cast<int>(cam.rect.w * static_cast<float>(height)));
    cam.SetPixelSize(viewport[2], viewport[3]);
    float aspect = static_cast<float>(viewport[2]) / static_cast<float>(viewport[3]);
    view = cam.worldToCameraMatrix();
    proj = cam.projectionMatrix(aspect);
    viewProj = proj * view;
    cameraPos = cam.transform().position();
    cameraRot = cam.transform().rotation();
    frustum = Frustum::FromViewProjection(viewProj);
    // Groups aimed at this camera are evaluated before the shadow and draw passes, with the same
    // frustum the draw list uses.
    for (CullingGroup* g : render::Live().cullingGroups.items)
        if (g->targetCamera() == &cam) g->Evaluate(frustum);

    // Cleared for each camera, or one without shadows would use the map made for the camera before
    // it.
    shadowReady = false;
    shadowStrength = 0;
    if (light && light->shadows != LightShadows::None && Application::GetQualityLevel() >= 1 &&
        cam.renderShadows) {
        shadowReady = RenderShadowMap(scene, cam, *light);
        // Stays true for the frame once one camera has had a shadow map.
        stats.shadowPass = stats.shadowPass || shadowReady;
    }
    if (shadowReady) {
        shadowStrength = math::Clamp01(light->shadowStrength);
        shadowDistance = light->shadowDistance;
    }

    // Must follow the shadow pass, which leaves its framebuffer bound and its viewport set.
    ClearCamera(cam, self.settings);
    CollectItems(scene, cam.cullingMask);
    SetFrameUniforms(surface, self.settings, light);
    SetFrameUniforms(text, self.settings, light);

    const RenderPassContext context{
        self,        scene,       cam,         index,     static_cast<int>(cameras.size()),
        view,        proj,        viewProj,    frustum,   viewport[0],
        viewport[1], viewport[2], viewport[3], cameraFbo, stats};
    PassList& passes = Passes();
    // RegisterPass and UnregisterPass refuse to work while this is set, which keeps the entries in
    // place during the loop.
    passes.running = true;
    for (const PassEntry& pass : passes.entries) {
        if (pass.own == OwnPass::Opaque)
            DrawItems(0, opaqueEnd);
        else if (pass.own == OwnPass::Transparent)
            DrawItems(opaqueEnd, items.size());
        else
            pass.pass(context);
    }
    passes.running = false;
    // Blended draws leave depth writes off, and glClear obeys the depth mask. Left like that, a
    // later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void RenderDevice::Impl::ClearCamera(const Camera& cam, const RenderSettings& s) {
    glBindFramebuffer(GL_FRAMEBUFFER, cameraFbo);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // glClear ignores the viewport but obeys the scissor. Without it a camera covering half the
    // target would wipe the other half too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Depth writes must be on, or the depth clears below have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    switch (cam.clearFlags) {
    case ClearFlags::Sky:
        // Colour needs no clear here, because the sky triangle covers the whole rectangle. With
        // the depth test off the triangle writes no depth either, so the depth stays at its
        // cleared value.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(sky.id);
        SetMatrix(sky.invViewProj, glm::inverse(viewProj));
        SetColor3(sky.skyTop, s.skyTop);
        SetColor3(sky.skyHorizon, s.skyHorizon);
        glBindVertexArray(emptyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        break;
    case ClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                     cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the picture of the cameras before and draws on top of it, whatever their depth was.
    case ClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearFlags::Nothing:
        break;
    }
    glDisable(GL_SCISSOR_TEST);
}

// What the camera sees, with its queue and distance, in drawing order.
void RenderDevice::Impl::CollectItems(Scene& scene, std::uint32_t mask) {
    items.clear();
    auto distanceTo = [this](const Vector3& p) { return math::SqrMagnitude(p - cameraPos); };
    for (MeshRenderer* r : render::Live().renderers.items) {
        if (!InScene(*r, scene) || !InMask(*r, mask) || !r->mesh() || r->materials().empty()) continue;
        BoundingSphere bs = r->worldBoundingSphere();
        if (!frustum.Intersects(bs)) continue;
        int subs = r->mesh()->subMeshCount();
        for (int sub = 0; sub < subs; ++sub) {
            // A sub-mesh past the end of the material list takes the last one: with two materials
            // and four sub-meshes the choice is 0, 1, 1, 1. A null material skips that sub-mesh
            // only.
            auto& mats = r->materials();
            Material* m =
                mats[static_cast<std::size_t>(std::min(sub, static_cast<int>(mats.size()) - 1))].get();
            if (m)
                items.push_back({m->renderQueue(), distanceTo(bs.position), ItemType::Renderer, r, m, sub});
        }
    }
    // Batches are listed without a frustum test; DrawBatch tests their regions and chunks itself.
    // For sorting, the whole batch stands at its transform's position.
    for (InstancedBatch* b : render::Live().batches.items) {
        if (!InScene(*b, scene) || !InMask(*b, mask) || !b->mesh() || !b->material() || b->count() == 0)
            continue;
        items.push_back({b->material()->renderQueue(), distanceTo(b->transform().position()), ItemType::Batch,
                         b, b->material().get(), 0});
    }
    for (ParticleSystem* ps : render::Live().particles.items) {
        if (!InScene(*ps, scene) || !InMask(*ps, mask) || ps->particleCount() == 0 || !ps->mesh ||
            !ps->material)
            continue;
        BoundingSphere bs = ps->bounds();
        if (!frustum.Intersects(bs)) continue;
        items.push_back({ps->material->renderQueue(), distanceTo(bs.position), ItemType::Particles, ps,
                         ps->material.get(), 0});
    }
    for (TextMesh* t : render::Live().texts.items) {
        if (!InScene(*t, scene) || !InMask(*t, mask) || t->text().empty() || !t->font()) continue;
        Vector3 p = t->transform().position();
        // A generous sphere around the text's origin that needs no layout: a character size of 0.5
        // and a text size of 10 give a radius of 5.
        if (!frustum.Intersects(BoundingSphere{p, t->characterSize() * static_cast<float>(t->text().size())}))
            continue;
        items.push_back(
            {t->material()->renderQueue(), distanceTo(p), ItemType::Text, t, t->material().get(), 0});
    }
    // Opaque queues by state, to bind less; transparent queues far to near, so blending composes.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // Queue comes first, which also puts the opaque queues in front of the blended ones, as
        // the partition below requires.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (BlendedQueue(a.queue)) return a.distance > b.distance;
        // Pointers are compared just to bring equal materials together, and then equal objects.
        // Which material comes first carries no meaning and can change from run to run.
        if (a.material != b.material) return a.material < b.material;
        return a.object < b.object;
    });
    // A binary search for the first blended item. RenderCamera hands [0, opaqueEnd) to the opaque
    // pass and the rest to the transparent one.
    opaqueEnd = static_cast<std::size_t>(
        std::partition_point(items.begin(), items.end(),
                             [](const DrawItem& d) { return !BlendedQueue(d.queue); }) -
        items.begin());
}

// Draws the items in [begin, end) for the current camera. It sets up all the GL state it relies
// on, because a registered pass may have run just before.
void RenderDevice::Impl::DrawItems(std::size_t begin, std::size_t end) {
    // Whatever a pass before this one changed.
    glBindFramebuffer(GL_FRAMEBUFFER, cameraFbo);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The mirrored view turns the meshes' outward winding clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBlendEquation(GL_FUNC_ADD);
    glActiveTexture(GL_TEXTURE1);
    // Something with depth comparison has to be bound to unit 1 even without shadows, as the
    // sampler always reads from there.
    glBindTexture(GL_TEXTURE_2D, shadowReady ? shadowTex : dummyShadowTex);
    constantsDirty = true;
    state.Forget();

    // No linked program has the id 0, so the first item puts its own in use.
    GLuint current = 0;
    for (std::size_t k = begin; k < end; ++k) {
        const Material& m = *items[k].material;
        Program& p = m.shader() == ShaderKind::Text ? text : surface;
        if (p.id != current) {
            glUseProgram(p.id);
            current = p.id;
        }
        DrawOne(items[k], p);
    }
}

// Draws one item; `p` must already be in use. Blending and culling are touched only when they
// differ from the last item's, which pays off because opaque items arrive grouped by material.
void RenderDevice::Impl::DrawOne(const DrawItem& it, Program& p) {
    const Material& m = *it.material;
    const bool blended = m.transparent();
    // state.blend is -1 after Forget(), which equals neither false nor true, so the first item
    // sets the state in any case.
    if (state.blend != blended) {
        if (blended) {
            glEnable(GL_BLEND);
            // Colour blends as usual, while alpha adds up as coverage: 0.5 drawn over 0.5 gives
            // 0.5 + 0.5 * 0.5 = 0.75. Using the source alpha for both would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        // A blended surface that wrote depth would hide whatever is drawn behind it afterwards.
        glDepthMask(blended ? GL_FALSE : GL_TRUE);
        state.blend = blended;
    }
    // Particles and text are seen from both sides, like a material marked double-sided.
    const bool culled =
        !(m.doubleSided || m.shader() == ShaderKind::Particles || m.shader() == ShaderKind::Text);
    if (state.cull != culled) {
        if (culled)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        state.cull = culled;
    }
    switch (it.type) {
    case ItemType::Renderer: {
        auto* r = static_cast<const MeshRenderer*>(it.object);
        // The renderer's property block takes precedence over the material, so renderers can share
        // a material and still differ in colour.
        ApplyMaterial(p, m, &r->propertyBlock(), r->receiveShadows);
        DrawRenderer(*r, it.subMesh, p, false, &cameraView);
        break;
    }
    case ItemType::Batch:
        ApplyMaterial(p, m, nullptr, true);
        DrawBatch(*static_cast<InstancedBatch*>(const_cast<void*>(it.object)), cameraView, false);
        break;
    case ItemType::Particles:
        ApplyMaterial(p, m, nullptr, false);
        DrawParticles(*static_cast<ParticleSystem*>(const_cast<void*>(it.object)));
        break;
    case ItemType::Text: {
        auto* t = static_cast<TextMesh*>(const_cast<void*>(it.object));
        ApplyMaterial(p, m, &t->propertyBlock, false);
        DrawText(*t);
        break;
    }
    }
}

// Sends the material's per-draw values. Each is looked up in the property block first, then in the
// material, and a number that neither has falls back to the given default. Upload drops those the
// program already holds.
void RenderDevice::Impl::ApplyMaterial(Program& p, const Material& m, const MaterialPropertyBlock* block,
                                       bool receive) {
    auto color = [&](int id) {
        if (block)
            if (const Vector4* v = block->values().Find(id)) return Color{v->x, v->y, v->z, v->w};
        return m.GetColor(id);
    };
    auto number = [&](int id, float fallback) {
        if (block)
            if (const Vector4* v = block->values().Find(id)) return v->x;
        return m.GetFloat(id, fallback);
    };
    Program::Uploaded& u = p.uploaded;
    Color c = color(ShaderIds::Color());
    Upload(p.color, u.color, Vector4(c.r, c.g, c.b, c.a));
    Upload(p.alpha, u.alpha, number(ShaderIds::Alpha(), 1));
    Color e = color(ShaderIds::Emission());
    Upload(p.emission, u.emission, Vector3(e.r, e.g, e.b));
    bool unlit = m.shader() == ShaderKind::Unlit || m.shader() == ShaderKind::UnlitTransparent;
    Upload(p.unlit, u.unlit, unlit ? 1.0f : 0.0f);
    bool textured = m.mainTexture != nullptr;
    Upload(p.useTexture, u.useTexture, textured ? 1.0f : 0.0f);
    if (textured) m.mainTexture->Bind(0);
    // Strength 0 switches shadows off for this draw without another program. It takes the object's
    // flag, the material's flag and an opaque material to receive any.
    Upload(p.shadowStrength, u.shadowStrength,
           receive && m.receiveShadows && !m.transparent() ? shadowStrength : 0.0f);
    // The location is tested before the lookup, so programs without an outline skip the search as
    // well as the upload.
    if (p.outlineColor >= 0) {
        Color o = color(ShaderIds::OutlineColor());
        Upload(p.outlineColor, u.outlineColor, Vector4(o.r, o.g, o.b, o.a));
    }
    if (p.outlineWidth >= 0) Upload(p.outlineWidth, u.outlineWidth, number(ShaderIds::OutlineWidth(), 0));
}

// Draws one sub-mesh, in the camera pass or the shadow pass. `p` must be in use. It draws nothing
// if the mesh cannot be put on the GPU or none of its pieces is in view.
void RenderDevice::Impl::DrawRenderer(const MeshRenderer& r, int sub, Program& p, bool shadowPass,
                                      const render::CullView* f) {
    const Mesh& mesh = *r.mesh();
    if (!gl::MeshGpu::Ensure(mesh)) return;
    EnsureConstants();
    Mesh::SubMesh range = mesh.GetSubMesh(sub);
    const Matrix4& model = r.transform().localToWorldMatrix();
    if (f && !mesh.pieces.empty()) {
        // The run of the sub-mesh's pieces from the first to the last one in view: looked for from
        // both ends, the pieces between are drawn anyway.
        const std::uint32_t start = range.indexStart, stop = range.indexStart + range.indexCount;
        auto inView = [&](const Mesh::Piece& piece) {
            // Both ranges are half-open, so a piece that ends exactly where the sub-mesh starts
            // does not belong to it. The index test comes first, as it is cheaper than
            // transforming the box.
            return piece.indexStart + piece.indexCount > start && piece.indexStart < stop &&
                   f->Sees(TransformBounds(model, piece.bounds));
        };
        const auto& pieces = mesh.pieces;
        // With pieces of 60 indices and only the second and fourth in view, a ends at 1 and b at
        // 4: indices 60 to 240 are drawn in one call, the third piece included. This relies on the
        // pieces being listed in index order.
        std::size_t a = 0, b = pieces.size();
        while (a < b && !inView(pieces[a])) ++a;
        while (b > a && !inView(pieces[b - 1])) --b;
        if (a == b) return;
        // A piece can reach across the sub-mesh's border. Cutting the run to [start, stop) keeps
        // triangles of another material out of this draw.
        const std::uint32_t first = std::max(pieces[a].indexStart, start);
        const std::uint32_t last = std::min(pieces[b - 1].indexStart + pieces[b - 1].indexCount, stop);
        range = {first, last - first};
    }
    if (range.indexCount == 0) return;
    Upload(p.model, p.uploaded.model, model);
    glBindVertexArray(mesh.gpu()->vertexArray);
    // The last argument is an offset in bytes: a run starting at index 60 begins at byte 240.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.indexStart) * sizeof(std::uint32_t)));
    CountDraw(range.indexCount / 3, 0, shadowPass);
}

// Draws a batch chunk by chunk, one instanced call each. Whole regions are tested against the view
// first, then the chunks of the regions in view, so a distant region costs a single box test.
void RenderDevice::Impl::DrawBatch(InstancedBatch& b, const render::CullView& f, bool shadowPass) {
    const Mesh& mesh = *b.mesh();
    if (!gl::MeshGpu::Ensure(mesh)) return;
    // Null when the mesh has no lean version or it cannot be put on the GPU; the full mesh is then
    // used at any distance.
    const Mesh* lean = mesh.lean && gl::MeshGpu::Ensure(*mesh.lean) ? mesh.lean.get() : nullptr;
    // Quality 0 draws every chunk lean; otherwise the chunks wholly beyond the mesh's distance.
    const float leanFrom = Application::GetQualityLevel() < 1 ? -1 : mesh.leanDistance * mesh.leanDistance;
    const Matrix4& model = b.transform().localToWorldMatrix();
    Program& p = shadowPass ? depth : surface;
    Upload(p.model, p.uploaded.model, model);
    const bool identity = model == Matrix4(1); // the usual field: skip a transform per chunk
    const auto& regions = b.regions();
    regionInView.resize(regions.size());
    // A region without bounds counts as out of view.
    for (std::size_t k = 0; k < regions.size(); ++k)
        regionInView[k] = regions[k].hasBounds &&
                          f.Sees(identity ? regions[k].bounds : TransformBounds(model, regions[k].bounds));
    for (InstancedBatch::Chunk& c : b.chunks()) {
        if (c.data.empty()) continue;
        if (!regionInView[c.region]) {
            if (!shadowPass) ++stats.culledChunks;
            continue;
        }
        const Bounds bounds = identity ? c.bounds : TransformBounds(model, c.bounds);
        if (!f.Sees(bounds)) {
            if (!shadowPass) ++stats.culledChunks;
            continue;
        }
        // The chunk's names come from an earlier context. They are forgotten and not deleted, as
        // the numbers may be in use for something else by now. Capacity 0 and the dirty flag make
        // the data below go up again.
        if (c.generation != gl::ContextGeneration()) {
            c.buffer = c.vertexArray = c.meshBuffer = c.leanVertexArray = c.leanMeshBuffer = 0;
            c.capacity = 0;
            c.dirty = true;
            c.generation = gl::ContextGeneration();
        }
        // Measured to the nearest point of the chunk's box, so a chunk the limit runs through
        // stays detailed. With a limit of 40, a nearest point 45 away gives 2025 >= 1600 and the
        // lean mesh. The shadow pass measures from the camera as well, so both passes pick the
        // same level.
        const bool useLean =
            lean && math::SqrMagnitude(bounds.ClosestPoint(cameraPos) - cameraPos) >= leanFrom;
        const gl::MeshGpu& mg = *(useLean ? lean : &mesh)->gpu();
        // Each level keeps its own vertex array over the one instance buffer.
        unsigned& vertexArray = useLean ? c.leanVertexArray : c.vertexArray;
        unsigned& meshBuffer = useLean ? c.leanMeshBuffer : c.meshBuffer;
        if (!c.buffer) glGenBuffers(1, &c.buffer);
        if (!vertexArray) glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        // Remembers which vertex buffer the vertex array was set up with. When the mesh gets a new
        // buffer, the attributes are bound again; otherwise this is skipped.
        if (meshBuffer != mg.vertexBuffer) {
            mg.BindMeshAttribs();
            gl::BindInstanceAttribs(c.buffer);
            meshBuffer = mg.vertexBuffer;
        }
        if (c.dirty) {
            glBindBuffer(GL_ARRAY_BUFFER, c.buffer);
            std::size_t bytes = c.data.size() * sizeof(gl::PackedInstance);
            if (c.data.size() > c.capacity) {
                // Grows by half to spare reallocation when instances trickle in: 100 instances
                // reserve room for 150, and 10 get the minimum of 64. The buffer keeps its name,
                // so the vertex arrays that refer to it stay valid.
                c.capacity = std::max<std::size_t>(c.data.size() + c.data.size() / 2, 64);
                glBufferData(GL_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(c.capacity * sizeof(gl::PackedInstance)), nullptr,
                             GL_DYNAMIC_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), c.data.data());
            c.dirty = false;
        }
        auto n = static_cast<GLsizei>(c.data.size());
        glDrawElementsInstanced(GL_TRIANGLES, mg.indexCount, GL_UNSIGNED_INT, nullptr, n);
        // The draw read the instance attributes from arrays, after which their constant values
        // cannot be relied on.
        constantsDirty = true;
        CountDraw(static_cast<long>(mg.indexCount / 3) * n, n, shadowPass);
        if (!shadowPass) ++stats.visibleChunks;
    }
}

// Packs all particles into one buffer and draws them with a single instanced call. The buffer is
// refilled on each draw, since particles move every frame.
void RenderDevice::Impl::DrawParticles(ParticleSystem& ps) {
    const Mesh& mesh = *ps.mesh;
    if (!gl::MeshGpu::Ensure(mesh)) return;
    const gl::MeshGpu& mg = *mesh.gpu();
    int n = ps.particleCount();
    scratch.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Matrix4 m = ps.ParticleMatrix(i);
        Color c = ps.ParticleColor(i);
        gl::PackedInstance& d = scratch[static_cast<std::size_t>(i)];
        // Matrix4 is indexed column first and the instance rows are rows, so the indices swap: the
        // translation in m[3] ends up in the fourth number of each row. The matrix's last row is
        // not stored.
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col) d.rows[r][col] = m[col][r];
        // Clamped before rounding, so a bright colour above 1 does not wrap around in the byte:
        // 0.5 becomes 128 and 1.7 becomes 255.
        float ch[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k)
            d.color[k] = static_cast<std::uint8_t>(std::lround(math::Clamp01(ch[k]) * 255.0f));
    }
    // As with the batches' chunks, names from an earlier context are dropped and made anew.
    if (ps.gpuGeneration != gl::ContextGeneration()) {
        ps.gpuBuffer = ps.gpuVertexArray = ps.gpuMeshBuffer = 0;
        ps.gpuGeneration = gl::ContextGeneration();
    }
    if (!ps.gpuBuffer) glGenBuffers(1, &ps.gpuBuffer);
    if (!ps.gpuVertexArray) glGenVertexArrays(1, &ps.gpuVertexArray);
    glBindVertexArray(ps.gpuVertexArray);
    if (ps.gpuMeshBuffer != mg.vertexBuffer) {
        mg.BindMeshAttribs();
        gl::BindInstanceAttribs(ps.gpuBuffer);
        ps.gpuMeshBuffer = mg.vertexBuffer;
    }
    glBindBuffer(GL_ARRAY_BUFFER, ps.gpuBuffer);
    // Allocating anew each time lets the driver hand out fresh memory while the GPU may still be
    // reading the last frame's, so the upload need not wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(gl::PackedInstance)),
                 scratch.data(), GL_STREAM_DRAW);
    // The instance matrices do all the placing; without this the model matrix of the draw before
    // would be applied as well.
    Upload(surface.model, surface.uploaded.model, Matrix4(1));
    glDrawElementsInstanced(GL_TRIANGLES, mg.indexCount, GL_UNSIGNED_INT, nullptr, n);
    constantsDirty = true;
    CountDraw(static_cast<long>(mesh.triangleCount()) * n, n, false);
}

// Runs after ApplyMaterial and replaces some of what that sent: the texture is the font's atlas,
// and the colours and outline start from the component. Upload keeps the cache right when a value
// is sent twice.
void RenderDevice::Impl::DrawText(TextMesh& t) {
    const std::shared_ptr<Mesh>& mesh = t.mesh();
    if (!gl::MeshGpu::Ensure(*mesh)) return;
    EnsureConstants();
    t.font()->atlas()->Bind(0);
    Program::Uploaded& u = text.uploaded;
    Upload(text.useTexture, u.useTexture, 1);
    // The component's colours, under whatever its property block overrides.
    const MaterialPropertyBlock& block = t.propertyBlock;
    Color tint = t.material()->color();
    // Without an override the component's colour is multiplied by the material's: 0.5 under a tint
    // of 0.8 gives 0.4. A colour in the property block replaces the product altogether.
    Color face = block.GetColor(
        ShaderIds::Color(), {t.color.r * tint.r, t.color.g * tint.g, t.color.b * tint.b, t.color.a * tint.a});
    Color outline = block.GetColor(ShaderIds::OutlineColor(), t.outlineColor);
    Upload(text.color, u.color, Vector4(face.r, face.g, face.b, face.a));
    Upload(text.outlineColor, u.outlineColor, Vector4(outline.r, outline.g, outline.b, outline.a));
    // The clamp to 0.45 covers the component's own width; a width in the property block is used as
    // given.
    Upload(text.outlineWidth, u.outlineWidth,
           block.GetFloat(ShaderIds::OutlineWidth(), std::clamp(t.outlineWidth, 0.0f, 0.45f)));
    const Transform& tr = t.transform();
    // A billboard takes the camera's rotation, so it stays parallel to the screen. That is why the
    // matrix is put together here from position, rotation and scale instead of taken from the
    // transform.
    Quaternion rot = t.billboard ? cameraRot : tr.rotation();
    Matrix4 model = glm::translate(Matrix4(1), tr.position()) * glm::mat4_cast(rot) *
                    glm::scale(Matrix4(1), tr.lossyScale());
    Upload(text.model, u.model, model);
    glBindVertexArray(mesh->gpu()->vertexArray);
    glDrawElements(GL_TRIANGLES, mesh->gpu()->indexCount, GL_UNSIGNED_INT, nullptr);
    CountDraw(mesh->triangleCount(), 0, false);
}

// Draws the light's depth map for one camera and sets shadowMatrix and worldTexel for
// SetFrameUniforms. It returns false when there is nothing to shadow or the framebuffer is
// unusable, and the camera is then drawn unshadowed. It relies on `view` and `frustum` being this
// camera's.
bool RenderDevice::Impl::RenderShadowMap(Scene& scene, Camera& cam, Light& light) {
    int size = std::clamp(light.shadowResolution, 256, 4096);
    if (size != shadowSize) {
        if (!shadowTex) glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return the result of the depth comparison instead of the depth. With the
        // linear filter above, drivers usually blend the four neighbouring results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The framebuffer has no colour attachment, and says so for drawing and reading.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("RenderDevice:: shadow framebuffer incomplete; shadows off");
            return false;
        }
        // Recorded only after the framebuffer proved complete, so a failed size is tried again the
        // next time.
        shadowSize = size;
    }
    shadowTexel = 1.0f / static_cast<float>(size);

    // Visible shadow can only land on receivers, and those lie in the camera's frustum (up to the
    // shadow distance) between the lowest and highest receiver. Fitting the map to that clipped
    // frustum keeps its texels small and leaves out casters whose shadows nobody sees.
    const std::uint32_t mask = cam.cullingMask;
    // Starts inside out; if no receiver widens it, yMin stays above yMax and the test below ends
    // the pass.
    float yMin = 1e30f, yMax = -1e30f;
    auto widen = [&](const Bounds& b) {
        yMin = std::min(yMin, b.min().y);
        yMax = std::max(yMax, b.max().y);
    };
    // Each renderer's world box, worked out once for the receivers here and the casters below.
    const auto& renderers = render::Live().renderers.items;
    rendererBounds.reserve(renderers.capacity()); // the registry grows in big steps: so does this
    rendererBounds.resize(renderers.size());
    for (std::size_t k = 0; k < renderers.size(); ++k) {
        const MeshRenderer* r = renderers[k];
        // The caster loop below repeats these three tests before it reads rendererBounds[k]. They
        // must stay part of its conditions, since a skipped slot holds a box from an earlier frame
        // or an empty one.
        if (!r->mesh() || !InScene(*r, scene) || !InMask(*r, mask)) continue;
        rendererBounds[k] = TransformBounds(r->transform().localToWorldMatrix(), r->mesh()->bounds());
        if (r->receiveShadows) widen(rendererBounds[k]);
    }
    for (InstancedBatch* b : render::Live().batches.items) {
        if (!InScene(*b, scene) || !InMask(*b, mask) || b->count() == 0) continue;
        const Matrix4& m = b->transform().localToWorldMatrix();
        const bool identity = m == Matrix4(1);
        // Chunks of a batch count as receivers without a flag to ask, matching DrawOne, which
        // passes `true` for them.
        for (const InstancedBatch::Chunk& c : b->chunks())
            if (!c.data.empty()) widen(identity ? c.bounds : TransformBounds(m, c.bounds));
    }
    if (yMin > yMax) return false; // nothing can receive a shadow
    // A single flat floor gives yMin == yMax. The margin turns that into a thin slab, say -0.05 to
    // 0.05, so the frustum's edges cross two separate planes.
    yMin -= 0.05f;
    yMax += 0.05f;

    // The same camera projection with the far plane pulled in, so the map covers nothing beyond
    // the shadow distance.
    float farDist = std::min(cam.farClipPlane, light.shadowDistance);
    Matrix4 sliceProj =
        cam.orthographic
            ? glm::ortho(-cam.orthographicSize * cam.aspect(), cam.orthographicSize * cam.aspect(),
                         -cam.orthographicSize, cam.orthographicSize, cam.nearClipPlane, farDist)
            : glm::perspective(cam.fieldOfView * math::Deg2Rad, cam.aspect(), cam.nearClipPlane, farDist);
    Matrix4 inv = glm::inverse(sliceProj * view);
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner of the clip cube: 5 is binary 101, which gives x = 1, y
        // = -1, z = 1. Dividing by w brings the corner back to world space.
        Vector4 p = inv * Vector4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
        corners[i] = Vector3(p) / p.w;
    }
    // The clipped frustum's vertices: corners inside the band and edges crossing its two planes.
    Vector3 points[8 + 24];
    // The array has room for the worst count: 8 corners, and 12 edges that each meet two planes.
    int count = 0;
    for (const Vector3& c : corners)
        if (c.y >= yMin && c.y <= yMax) points[count++] = c;
    // The edges join corners whose numbers differ in exactly one bit.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) {
        const Vector3 &a = corners[e[0]], &b = corners[e[1]];
        // The product is negative only when the ends lie on opposite sides, so a corner on the
        // plane, already counted above, is not added twice and the division has no zero. From y =
        // -2 to y = 6 the plane at 0 is met at 2/8 of the way.
        for (float plane : {yMin, yMax})
            if ((a.y - plane) * (b.y - plane) < 0)
                points[count++] = a + (b - a) * ((plane - a.y) / (b.y - a.y));
    }
    // The whole slice lies above or below the receivers' band, so no shadow can be seen.
    if (count == 0) return false;

    Vector3 dir = math::Normalized(light.direction());
    // Covers a light without a usable direction: a unit vector has squared length 1, and anything
    // far below that is replaced by straight down.
    if (math::SqrMagnitude(dir) < 0.5f) dir = {0, -1, 0};
    // lookAt breaks down when the up vector is parallel to the view direction, so a light shining
    // nearly straight down or up uses Z instead.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // Looks from the origin, not from the camera, so the light's axes stay put in the world while
    // the camera moves. The snapping to whole texels below depends on that.
    Matrix4 lightView = glm::lookAt(Vector3(0), dir, up);
    Vector3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < count; ++i) {
        Vector3 p = Vector3(lightView * Vector4(points[i], 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // A square of whole metres, its corner on whole texels: moving the camera slides the map by texels,
    // so shadow edges do not crawl.
    const float pad = 1.0f;
    // A lit area of 37.4 by 20 becomes 39.4 with the pad and 40 after rounding up; at size 2048 a
    // texel is then about 0.0195 wide. Rounding keeps the texel size from changing with each small
    // camera move.
    float extent = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 2 * pad);
    float texel = extent / static_cast<float>(size);
    // Rounding down shifts the square by less than one texel, which comes out of the pad on the
    // far side.
    float x0 = std::floor((lo.x - pad) / texel) * texel, y0 = std::floor((lo.y - pad) / texel) * texel;
    const float reach = 60.0f; // casters this far toward the light still count
    // The light looks along negative z, so hi.z is the end nearest to it and the distances are
    // negated. For z from -30 to -10 the near plane is 10 - 60 = -50 and the far plane 30 + 1 =
    // 31.
    Matrix4 lightProj = glm::ortho(x0, x0 + extent, y0, y0 + extent, -hi.z - reach, -lo.z + 1.0f);
    Matrix4 lightVP = lightProj * lightView;
    worldTexel = texel;
    Frustum lightFrustum = Frustum::FromViewProjection(lightVP);
    Vector2 seen[8 + 24], outline[2 * (8 + 24)];
    // Drops the depth: the lit region as the light sees it, whose outline helps decide which
    // casters can matter.
    for (int i = 0; i < count; ++i) seen[i] = Vector2(lightView * Vector4(points[i], 1));
    const int outlineCount = render::ConvexOutline(seen, count, outline);
    Bounds volume;
    // Starts from the first point, so that the box does not take in the origin or whatever a fresh
    // Bounds holds.
    volume.SetMinMax(points[0], points[0]);
    for (int i = 1; i < count; ++i) volume.Encapsulate(points[i]);
    const std::span<const Vector2> seenOutline(outline, static_cast<std::size_t>(outlineCount));
    // Nine bilinear lookups 1.5 texels apart, pushed out by the normal offset: four texels around.
    const render::CullView casters{&lightFrustum, &frustum, &lightView,          seenOutline,
                                   volume,        yMin,     texel * 4.0f + 0.05f};

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    // Has to come before the clear, since a blended draw may have left depth writes off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a caster go into the map, so open or one-sided meshes cast a shadow from
    // either side.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on slopes, so that a surface does not
    // shadow itself.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth.id);
    SetMatrix(depth.viewProj, lightVP);
    for (std::size_t k = 0; k < renderers.size(); ++k) {
        MeshRenderer* r = renderers[k];
        // The renderer's first material decides for the whole mesh: if it is transparent, none of
        // the sub-meshes casts a shadow.
        if (r->shadowCasting == ShadowCasting::Off || !InScene(*r, scene) || !InMask(*r, mask) ||
            !r->mesh() || !r->material() || r->material()->transparent())
            continue;
        if (!casters.Sees(rendererBounds[k])) continue;
        for (int sub = 0; sub < r->mesh()->subMeshCount(); ++sub)
            DrawRenderer(*r, sub, depth, true, &casters);
    }
    for (InstancedBatch* b : render::Live().batches.items) {
        if (!b->castShadows || !InScene(*b, scene) || !InMask(*b, mask) || !b->mesh() || !b->material() ||
            b->material()->transparent() || b->count() == 0)
            continue;
        DrawBatch(*b, casters, true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Maps clip space from -1..1 to the 0..1 of texture coordinates and depth, column by column.
    // The depth bias is taken off here once: with a bias of 0.002 a clip depth of 0 is compared as
    // 0.498.
    const Matrix4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f - light.shadowBias, 1);
    shadowMatrix = bias * lightVP;
    return true;
}

// Draws the given renderers, in the given order, through another view, without shadows or fog.
// Meant for passes: framebuffer and viewport stay as the caller set them, and the camera's values
// are put back at the end. Without a light it uses the frame's.
void RenderDevice::DrawRenderers(std::span<MeshRenderer* const> renderers, const Matrix4& view,
                                 const Matrix4& projection, const Light* light) {
    Impl& i = *_impl;
    if (!light) light = i.frameLight;
    const Matrix4 cameraView = i.view, cameraProj = i.proj, cameraViewProj = i.viewProj;
    const Vector3 cameraPos = i.cameraPos;
    const bool shadowReady = i.shadowReady;
    const float shadowStrength = i.shadowStrength;
    i.view = view;
    i.proj = projection;
    i.viewProj = projection * view;
    // The last column of the inverse view matrix is the viewer's position in the world.
    i.cameraPos = Vector3(glm::inverse(view)[3]);
    // The shadow map was fitted to the camera's frustum, not to this view, so it is switched off
    // by both the flag and the strength.
    i.shadowReady = false;
    i.shadowStrength = 0;
    // Works on a copy, so the device's own settings keep their fog.
    RenderSettings unfogged = settings;
    unfogged.fog = false;
    i.SetFrameUniforms(i.surface, unfogged, light);
    i.SetFrameUniforms(i.text, unfogged, light);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A mirrored view turns outward faces clockwise on screen.
    glFrontFace(glm::determinant(glm::mat3(view)) < 0 ? GL_CW : GL_CCW);
    glCullFace(GL_BACK);
    glBlendEquation(GL_FUNC_ADD);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, i.dummyShadowTex);
    i.constantsDirty = true;
    i.state.Forget();
    GLuint current = 0;
    for (MeshRenderer* r : renderers) {
        // Null entries are skipped, but scene, layer and distance are not looked at: the caller's
        // list decides what is drawn.
        if (!r || !r->isActiveAndEnabled() || !r->mesh() || r->materials().empty()) continue;
        const auto& mats = r->materials();
        for (int sub = 0; sub < r->mesh()->subMeshCount(); ++sub) {
            Material* m =
                mats[static_cast<std::size_t>(std::min(sub, static_cast<int>(mats.size()) - 1))].get();
            if (!m) continue;
            Program& p = m->shader() == ShaderKind::Text ? i.text : i.surface;
            if (p.id != current) {
                glUseProgram(p.id);
                current = p.id;
            }
            // Distance 0 will do, since these items are not sorted.
            i.DrawOne({m->renderQueue(), 0, ItemType::Renderer, r, m, sub}, p);
        }
    }

    i.view = cameraView;
    i.proj = cameraProj;
    i.viewProj = cameraViewProj;
    i.cameraPos = cameraPos;
    i.shadowReady = shadowReady;
    i.shadowStrength = shadowStrength;
    // The uniforms live in the programs, not in this object. Without sending them again, the
    // passes that follow would draw with this call's matrices and no fog.
    i.SetFrameUniforms(i.surface, settings, i.frameLight);
    i.SetFrameUniforms(i.text, settings, i.frameLight);
}

// [SECTION] Read back

bool RenderDevice::ReadPixels(Image& out) const {
    const Impl& i = *_impl;
    // Both are 0 until the first render.
    if (i.lastW <= 0 || i.lastH <= 0) return false;
    if (i.lastTarget) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, i.lastTarget->resolvedFramebuffer());
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // The window's back buffer holds the picture only until the buffers are swapped, so a
        // capture has to come before that.
        glReadBuffer(GL_BACK);
    }
    // Clears errors left by earlier calls, so the check at the end reports on this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    out.width = i.lastW;
    out.height = i.lastH;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) *
                                  4);
    // Rows come without padding, as the copy below counts on exactly width * 4 bytes each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; an image's at the top.
    out.pixels.resize(raw.size());
    std::size_t row = static_cast<std::size_t>(out.width) * 4;
    // Row 0 of an image 480 high comes from row 479 of the read.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * row,
                    raw.data() + static_cast<std::size_t>(out.height - 1 - y) * row, row);
    // The picture is opaque whatever blending left in alpha.
    for (std::size_t p = 3; p < out.pixels.size(); p += 4) out.pixels[p] = 255;
    // The image has been filled by now even when this is false, so the caller must go by the
    // result and not by the size.
    return glGetError() == GL_NO_ERROR;
}

// Reads the last render back and writes it as a PNG. `error` is set here when the read fails;
// otherwise the result is SavePng's.
bool RenderDevice::Capture(const std::string& path, std::string& error) const {
    Image image;
    if (!ReadPixels(image)) {
        error = "RenderDevice:: nothing rendered to capture";
        return false;
    }
    return image.SavePng(path, error);
}

} // namespace engine
