#pragma once
// A small CPU particle system: little lit meshes (cubes by default, which suit the low-poly look)
// thrown out of a shape, pulled by gravity, coloured and sized over their life, drawn as one
// instanced draw call. It simulates in Update on game time, with its own random source so visuals
// never disturb the seeded game. A headless run emits nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ParticleShape : std::uint8_t {
    Sphere,     // out in all directions from within shapeRadius
    Hemisphere, // as Sphere, upward only (debris off the ground)
    Cone,       // along the transform's +Y, spread by coneAngle
};

struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    Vector3 spinAxis{0, 1, 0};
    float angle = 0;
    float spin = 0;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color{1, 1, 1, 1}; // at birth; the colour over life runs from it to endColor
};

class ParticleSystem : public Component {
public:
    explicit ParticleSystem(GameObject& owner);
    ~ParticleSystem() override;

    // Settings; change them at any time.
    int maxParticles = 256;
    bool playOnAwake = false;
    bool looping = true;
    float rateOverTime = 0; // particles a second while playing
    Vector2 startLifetime{0.8f, 1.2f};
    Vector2 startSpeed{2, 4};
    Vector2 startSize{0.15f, 0.3f};
    float sizeAtEnd = 0.2f;    // multiplier of the start size when a particle dies
    float gravityModifier = 1; // times 9.81 m/s² down
    float drag = 0.5f;         // fraction of speed lost a second
    float maxSpin = 360;       // degrees a second
    Color startColor{1, 1, 1, 1};
    // When not empty, each particle is born with a random one of these instead of startColor.
    std::vector<Color> startColors;
    Color endColor{1, 1, 1, 0}; // colour over life: from the start colour to this
    ParticleShape shape = ParticleShape::Hemisphere;
    float shapeRadius = 0.3f;
    float coneAngle = 25;
    bool worldSpace = true; // particles stay where they were emitted when the object moves

    std::shared_ptr<Mesh> mesh;         // default: a unit cube
    std::shared_ptr<Material> material; // default: a Particles material

    void Play();
    // Stops emitting; with clear, also removes the live particles.
    void Stop(bool clear = false);
    bool isPlaying() const { return _playing; }
    // Whether bursts make particles at all: nothing ever draws a headless run, so there they make
    // none, and a caller may skip working out where one would go.
    static bool BurstsShow();
    // Emits n particles now (a burst), playing or not.
    void Emit(int n);
    // The same burst thrown from a world point along a world direction (the shape's +Y) instead of
    // from this node: one emitter serves bursts anywhere without being moved for each.
    void EmitFrom(const Vector3& origin, const Vector3& up, int n);
    void Clear() { _particles.clear(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    // Advances by dt seconds (Update calls it with Time::deltaTime).
    void Simulate(float dt);
    // World matrix and colour of particle i (the renderer's view).
    Matrix4 ParticleMatrix(int i) const;
    Color ParticleColor(int i) const;
    // A world-space sphere around every live particle (for culling).
    BoundingSphere bounds() const;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    int registrySlot = -1;                                         // internal
    unsigned gpuBuffer = 0, gpuVertexArray = 0, gpuMeshBuffer = 0; // internal
    std::uint32_t gpuGeneration = 0;                               // internal

private:
    float Random01();
    // origin and up in the particles' own space (world, or this node's when !worldSpace).
    void EmitInSpace(const Vector3& origin, const Vector3& up, int n);
    std::vector<Particle> _particles;
    bool _playing = false;
    float _emitDebt = 0;
    std::uint32_t _rng;
};

} // namespace engine
