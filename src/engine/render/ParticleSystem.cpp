/*
 * Keeps one flat array of particles that bursts append to and Simulate ages, moves and compacts.
 * Emit and EmitFrom express their origin and direction in the particles' own space, world or node,
 * and meet in EmitInSpace, which enforces maxParticles; while playing, Simulate emits through the
 * same path. ParticleMatrix, ParticleColor and bounds only read the array, and an index holds only
 * until the next step or clear, because compaction shifts particles down.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/GL.h"
#include "engine/render/Registry.h"

namespace engine {
namespace {
std::uint32_t g_seed = 0x9E3779B9u;
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

ParticleSystem::ParticleSystem(GameObject& owner) : Component(owner) {
    WantUpdates(kUpdate);
    // Steps a seed shared by all systems, so those made one after another draw different streams.
    // The low bit is forced on because a zero state would make Random01 return 0 forever.
    g_seed = g_seed * 1664525u + 1013904223u;
    _rng = g_seed | 1u;
}

ParticleSystem::~ParticleSystem() {
    render::Live().particles.Remove(this);
    gl::DeferDeleteBuffer(gpuBuffer, gpuGeneration);
    gl::DeferDeleteVertexArray(gpuVertexArray, gpuGeneration);
}

float ParticleSystem::Random01() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to, but not including, 1.
    return static_cast<float>(_rng >> 8) / 16777216.0f;
}

void ParticleSystem::Awake() {
    // One cube serves every system (each built its own as it woke). Never destroyed: its GPU copy
    // is let go through the device's deferred list, which may be gone at exit.
    static const auto* kCube = new std::shared_ptr<Mesh>(Mesh::Cube(1));
    // Only gaps are filled: a mesh or material set before waking is kept.
    if (!mesh) mesh = *kCube;
    _particles.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    if (!material) material = Material::Create(ShaderKind::Particles, {}, "Particles");
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

void ParticleSystem::OnEnable() {
    render::Live().particles.Add(this);
}
void ParticleSystem::OnDisable() {
    render::Live().particles.Remove(this);
}

void ParticleSystem::Play() {
    _playing = true;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    // Drops the fraction of a particle still owed, so a later Play starts from nothing; particles
    // left alive keep ageing in Simulate.
    _emitDebt = 0;
    if (clear) _particles.clear();
}

void ParticleSystem::Emit(int n) {
    if (!worldSpace) {
        EmitInSpace(Vector3(0), Vector3(0, 1, 0), n);
        return;
    }
    const Matrix4& m = transform().localToWorldMatrix();
    // Column 3 is the node's position and column 1 its +Y axis, whose length carries the scale;
    // EmitInSpace normalises it.
    EmitInSpace(Vector3(m[3]), Vector3(m[1]), n);
}

void ParticleSystem::EmitFrom(const Vector3& origin, const Vector3& up, int n) {
    if (worldSpace) {
        EmitInSpace(origin, up, n);
        return;
    }
    // The w of 1 lets the point take the node's translation, the w of 0 keeps it off the
    // direction. With an unturned, unscaled node at x = 5, an origin at x = 7 becomes x = 2 and
    // `up` is unchanged.
    const Matrix4 toLocal = transform().worldToLocalMatrix();
    EmitInSpace(Vector3(toLocal * Vector4(origin, 1)), Vector3(toLocal * Vector4(up, 0)), n);
}

bool ParticleSystem::BurstsShow() {
    return !Application::isHeadless;
}

void ParticleSystem::EmitInSpace(const Vector3& origin, const Vector3& upIn, int n) {
    // The draws below are this system's own, so skipping a burst no one sees changes nothing but
    // the time a dense field spends on it.
    if (!BurstsShow()) return;
    // With 250 of 256 alive, a burst of 20 is cut to 6. Room goes negative if maxParticles was
    // lowered below the live count, and the burst is then dropped.
    const int room = std::max(0, maxParticles) - static_cast<int>(_particles.size());
    n = std::min(n, room);
    if (n <= 0) return;
    // Room for the whole budget at the first burst (when maxParticles was raised after waking).
    if (_particles.capacity() < static_cast<std::size_t>(maxParticles))
        _particles.reserve(static_cast<std::size_t>(maxParticles));
    Vector3 up = math::Normalized(upIn);
    // A unit vector's squared length is 1, so less than 0.5 means there was no usable direction.
    if (math::SqrMagnitude(up) < 0.5f) up = {0, 1, 0};
    // A cone's directions are drawn around +Y, then turned onto `up`.
    const Quaternion toUp =
        shape == ParticleShape::Cone ? glm::rotation(Vector3(0, 1, 0), up) : math::Identity;
    for (int i = 0; i < n; ++i) {
        Particle p;
        Vector3 dir;
        if (shape == ParticleShape::Cone) {
            // The root evens the spread over the cone's cross-section instead of crowding its
            // axis: a draw of 0.25 at 25 degrees tilts by 12.5.
            float a = coneAngle * math::Deg2Rad * std::sqrt(Random01()), t = 2 * math::PI * Random01();
            Vector3 local(std::sin(a) * std::cos(t), std::cos(a), std::sin(a) * std::sin(t));
            dir = toUp * local;
        } else {
            // Redraws points outside the unit ball, which would favour the cube's corners, and
            // points too near zero to normalise reliably.
            do {
                dir = Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
            } while (math::SqrMagnitude(dir) > 1 || math::SqrMagnitude(dir) < 1e-4f);
            dir = math::Normalized(dir);
            if (shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
        }
        p.position = origin + dir * (shapeRadius * Random01());
        float speed = startSpeed.x + (startSpeed.y - startSpeed.x) * Random01();
        p.velocity = dir * speed;
        // The floor keeps the age / lifetime division away from zero.
        p.lifetime = std::max(0.01f, startLifetime.x + (startLifetime.y - startLifetime.x) * Random01());
        p.size = startSize.x + (startSize.y - startSize.x) * Random01();
        p.spinAxis = math::Normalized(Vector3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f));
        if (math::SqrMagnitude(p.spinAxis) < 0.5f) p.spinAxis = {0, 1, 0};
        p.spin = (Random01() * 2 - 1) * maxSpin;
        p.angle = Random01() * 360;
        p.color = startColor;
        if (!startColors.empty()) {
            const auto n = startColors.size();
            // With three colours a draw of 0.7 gives 2.1, so index 2, the last.
            p.color =
                startColors[std::min(n - 1, static_cast<std::size_t>(Random01() * static_cast<float>(n)))];
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vector3 gravity(0, -9.81f * gravityModifier, 0);
    // Drag 0.5 over 0.1 s keeps 0.95 of the speed; the clamp stops a long step from reversing the
    // motion.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    std::size_t live = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Averaging the old and new velocity keeps a fall the same whatever the frame rate.
        Vector3 before = p.velocity;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += (before + p.velocity) * (0.5f * dt);
        p.angle += p.spin * dt;
        // Survivors slide down over the dead in order; `live` never passes i, so no unread
        // particle is overwritten.
        _particles[live++] = p;
    }
    _particles.resize(live);
    if (_playing && rateOverTime > 0) {
        // Carries fractions between steps: 20 a second at 0.016 s owes 0.32 a step, so the fourth
        // step reaches 1.28, emits one and keeps 0.28. What finds no room is lost, not owed.
        // Emitting after the ageing loop leaves newborns at age 0.
        _emitDebt += rateOverTime * dt;
        int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    if (_playing && !looping && rateOverTime <= 0) _playing = false;
}

Matrix4 ParticleSystem::ParticleMatrix(int i) const {
    const Particle& p = _particles[static_cast<std::size_t>(i)];
    float t = p.age / p.lifetime;
    // A size of 0.2 with sizeAtEnd 0.2 is 0.12 at half life.
    float s = p.size * (1 + (sizeAtEnd - 1) * t);
    Matrix4 local = glm::translate(Matrix4(1), p.position) *
                    glm::mat4_cast(math::AngleAxis(p.angle, p.spinAxis)) * glm::scale(Matrix4(1), Vector3(s));
    return worldSpace ? local : transform().localToWorldMatrix() * local;
}

Color ParticleSystem::ParticleColor(int i) const {
    const Particle& p = _particles[static_cast<std::size_t>(i)];
    return Lerp(p.color, endColor, math::Clamp01(p.age / p.lifetime));
}

BoundingSphere ParticleSystem::bounds() const {
    if (_particles.empty()) return {transform().position(), 0};
    Vector3 mn = _particles[0].position, mx = mn;
    float size = 0;
    for (const auto& p : _particles) {
        mn = glm::min(mn, p.position);
        mx = glm::max(mx, p.position);
        size = std::max(size, p.size);
    }
    Vector3 c = (mn + mx) * 0.5f;
    // A unit cube's corner lies about 0.87 of its size from its centre, so adding the largest
    // birth size covers turned cubes while sizeAtEnd is at most 1.
    float r = math::Magnitude(mx - c) + size;
    if (!worldSpace) return {Vector3(transform().localToWorldMatrix() * Vector4(c, 1)), r * 2};
    return {c, r};
}

} // namespace engine
