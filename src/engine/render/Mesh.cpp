/*
 * Builds triangle meshes on the CPU and uploads them to GL buffers when they are needed.
 * MeshBuilder's shapes all end in Triangle, which fixes the winding and emits three unshared
 * vertices; Build then turns the collected vertices into a Mesh with indices, ranges, normals and
 * bounds. MeshGpu::Ensure compares the mesh's version and the GL context generation with those of
 * its cached buffers and uploads again when either differs. Code that edits a Mesh directly must
 * call MarkChanged afterwards, or the bounds and the GPU copy stay as they were.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GpuResources.h"

namespace engine {

// [SECTION] Mesh

Mesh::Mesh(std::string n) : name(std::move(n)) {}
// Defined here, where GpuResources.h is included, so that MeshGpu is a complete type when _gpu is
// destroyed.
Mesh::~Mesh() = default;

// Sums face normals per vertex, so triangles sharing a vertex shade smoothly and unshared vertices
// come out flat. Leftover indices that make no full triangle are ignored, as are triangles with an
// index out of range. The version is not raised here; call MarkChanged afterwards.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Unnormalised: larger faces weigh more at shared vertices.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = math::Normalized(n);
}

// The sphere is centred on the box and reaches the farthest vertex, which can be tighter than the
// box's corners: points at ±1 on each axis give a radius of 1, not the half diagonal of 1.73.
// Squared distances are compared so that one square root is enough.
void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        _bounds = Bounds();
        _sphere = BoundingSphere();
        return;
    }
    Vector3 mn = positions[0], mx = positions[0];
    for (const Vector3& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    _bounds.SetMinMax(mn, mx);
    float r2 = 0;
    for (const Vector3& p : positions) r2 = std::max(r2, math::SqrMagnitude(p - _bounds.center));
    _sphere = {_bounds.center, std::sqrt(r2)};
}

// The raised version is what makes MeshGpu::Ensure upload the mesh again.
void Mesh::MarkChanged() {
    RecalculateBounds();
    ++_version;
}

// A mesh without submeshes counts as one that spans all indices. Otherwise `i` is clamped: with
// two submeshes, 5 gives the second and -1 the first.
Mesh::SubMesh Mesh::GetSubMesh(int i) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return subMeshes[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(subMeshes.size()) - 1))];
}

std::shared_ptr<Mesh> Mesh::Cube(float size, Color color) {
    MeshBuilder b;
    b.SetColor(color).Box(Vector3(0), Vector3(size));
    return b.Build("Cube");
}

std::shared_ptr<Mesh> Mesh::Plane(float size, Color color) {
    float h = size * 0.5f;
    MeshBuilder b;
    // The last point lies below the plane, which makes it face up.
    b.SetColor(color).Quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, -1, 0});
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float size, Color color) {
    float h = size * 0.5f;
    // Filled by hand because MeshBuilder writes no uvs and shares no vertices. The index order
    // winds the face towards -Z, matching the normals.
    auto m = std::make_shared<Mesh>("Quad");
    m->positions = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->colors.assign(4, color);
    m->normals.assign(4, Vector3(0, 0, -1));
    m->indices = {0, 1, 2, 0, 2, 3};
    m->MarkChanged();
    return m;
}

// [SECTION] MeshBuilder

MeshBuilder& MeshBuilder::SetTransform(const Vector3& position, const Quaternion& rotation,
                                       const Vector3& scale) {
    // Read right to left: scale first, then rotation, then translation. The old matrix is
    // replaced, not multiplied.
    _matrix = glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1), scale);
    return *this;
}

// Corners are never shared, so RecalculateNormals gives each triangle its own flat normal.
// Positions and colours must grow together, as Build copies them side by side.
void MeshBuilder::Emit(const Vector3& a, const Vector3& b, const Vector3& c) {
    _positions.push_back(a);
    _positions.push_back(b);
    _positions.push_back(c);
    for (int i = 0; i < 3; ++i) _colors.push_back(_color);
}

// `outward` is a point behind the face: the winding is swapped when the normal points towards it.
// For (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0); with `outward` at (0,-1,0) the dot
// product is -1, so two corners swap and the face looks up. The test uses the points Place
// returns, so it judges the final winding.
void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    Vector3 pa = Place(a), pb = Place(b), pc = Place(c), po = Place(outward);
    Vector3 n = glm::cross(pb - pa, pc - pa);
    if (glm::dot(n, (pa + pb + pc) / 3.0f - po) < 0) std::swap(pb, pc);
    Emit(pa, pb, pc);
}

// Corners must run around the edge, since the split is along a to c. Each half picks its own
// winding, so `outward` has to lie behind both.
void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
}

// Emits the same quad twice, once with the reference point on each side, so the copies wind in
// opposite directions. That costs 12 vertices.
void MeshBuilder::DoubleSidedQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    Vector3 n = glm::cross(b - a, c - a);
    Vector3 mid = (a + b + c + d) * 0.25f;
    Quad(a, b, c, d, mid - n);
    Quad(a, b, c, d, mid + n);
}

void MeshBuilder::Box(const Vector3& c, const Vector3& size, bool bottom) {
    Vector3 h = size * 0.5f;
    Vector3 p[8];
    // Bits 0, 1 and 2 of `i` choose the +X, +Y and +Z side: corner 5 (binary 101) is +X, -Y, +Z.
    // The quads below list their last two corners swapped, as in 0, 1, 3, 2, to walk around the
    // face instead of crossing it.
    for (int i = 0; i < 8; ++i)
        p[i] = c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    Quad(p[0], p[1], p[3], p[2], c);             // -Z
    Quad(p[4], p[5], p[7], p[6], c);             // +Z
    if (bottom) Quad(p[0], p[1], p[5], p[4], c); // -Y
    Quad(p[2], p[3], p[7], p[6], c);             // +Y
    Quad(p[0], p[2], p[6], p[4], c);             // -X
    Quad(p[1], p[3], p[7], p[5], c);             // +X
}

namespace {
// Corner `i` of a ring of `sides` around +Y: the corners cylinders and discs share.
Vector3 RingDirection(int i, int sides) {
    // Corner 0 is +Z and the ring turns towards +X: with 4 sides the corners are +Z, +X, -Z, -X.
    float a = 2 * math::PI * static_cast<float>(i) / static_cast<float>(sides);
    return {std::sin(a), 0, std::cos(a)};
}
} // namespace

// Walls run from radius r0 at `base` to r1 at the top. A radius of zero shrinks that end to a
// point, so each side becomes one triangle instead of a quad with a collapsed edge, and that end
// gets no cap.
void MeshBuilder::Cylinder(const Vector3& base, float r0, float r1, float height, int sides, Caps caps) {
    sides = std::max(3, sides);
    Vector3 center = base + Vector3(0, height * 0.5f, 0);
    Vector3 top = base + Vector3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        Vector3 d0 = RingDirection(i, sides), d1 = RingDirection(i + 1, sides);
        Vector3 b0 = base + d0 * r0, b1 = base + d1 * r0;
        Vector3 t0 = top + d0 * r1, t1 = top + d1 * r1;
        Vector3 inner = center - (d0 + d1) * 0.001f; // just inside this side
        if (r0 <= 0)                                 // a cone standing on its point
            Triangle(base, t1, t0, inner);
        else if (r1 > 0)
            Quad(b0, b1, t1, t0, inner);
        else
            Triangle(b0, b1, top, inner);
        // These caps fan out from the centre, one triangle per side. The reference points lie one
        // unit above the base and one below the top, so the caps face down and up.
        if (caps == Caps::Both && r0 > 0) Triangle(base, b0, b1, base + Vector3(0, 1, 0));
        if (caps == Caps::Both && r1 > 0) Triangle(top, t0, t1, top - Vector3(0, 1, 0));
    }
    if (caps == Caps::Top && r1 > 0) Disc(top, r1, sides);
}

// Fans out from a rim corner instead of the centre, which takes sides - 2 triangles: 6 sides need
// 4. The reference point below makes the disc face up.
void MeshBuilder::Disc(const Vector3& center, float radius, int sides) {
    sides = std::max(3, sides);
    const Vector3 first = center + RingDirection(0, sides) * radius;
    for (int i = 1; i + 1 < sides; ++i)
        Triangle(first, center + RingDirection(i, sides) * radius,
                 center + RingDirection(i + 1, sides) * radius, center - Vector3(0, 1, 0));
}

// Bands run from the +Y pole down to the -Y pole. Without `bottom` the last band is left out and
// the sphere stays open there. With 8 sides and 4 rings the full sphere has 8 + 32 + 8 = 48
// triangles.
void MeshBuilder::Sphere(const Vector3& c, float radius, int sides, int rings, bool bottom) {
    sides = std::max(3, sides);
    rings = std::max(2, rings);
    auto point = [&](int ring, int side) {
        float phi = math::PI * static_cast<float>(ring) / static_cast<float>(rings);
        float theta = 2 * math::PI * static_cast<float>(side) / static_cast<float>(sides);
        return c + radius * Vector3(std::sin(phi) * std::sin(theta), std::cos(phi),
                                    std::sin(phi) * std::cos(theta));
    };
    for (int r = 0; r < (bottom ? rings : rings - 1); ++r)
        for (int s = 0; s < sides; ++s) {
            Vector3 a = point(r, s), b = point(r, s + 1), d = point(r + 1, s), e = point(r + 1, s + 1);
            // At the top pole `a` and `b` coincide, and at the bottom pole `d` and `e` do, so a
            // quad there would contain an empty triangle.
            if (r == 0)
                Triangle(a, d, e, c);
            else if (r == rings - 1)
                Triangle(a, b, d, c);
            else
                Quad(a, b, e, d, c);
        }
}

// Finds two unit vectors at right angles to the blade and to each other. The cross product with +Y
// would vanish for an upright blade, so steep ones use +Z instead: an axis of (0,1,0) gives side
// (1,0,0) and normal (0,0,1).
void MeshBuilder::BladeFrame(const Vector3& base, const Vector3& tip, Vector3& side, Vector3& normal) {
    Vector3 axis = tip - base;
    side = math::Normalized(glm::cross(
        axis, std::fabs(axis.y) > 0.9f * math::Magnitude(axis) ? Vector3(0, 0, 1) : Vector3(0, 1, 0)));
    normal = math::Normalized(glm::cross(side, axis));
}

void MeshBuilder::Blade(const Vector3& base, const Vector3& tip, float width) {
    Vector3 side, normal;
    BladeFrame(base, tip, side, normal);
    // A slight ridge along the middle catches the light on both halves differently.
    Vector3 mid = base + (tip - base) * 0.4f;
    Vector3 l = mid - side * width * 0.5f, r = mid + side * width * 0.5f;
    Vector3 ridge = mid + normal * width * 0.15f;
    // Each facet contains the ridge point, so stepping from it along the normal lands on a
    // definite side of all four. The first four triangles face along the normal, and the last four
    // repeat them facing the other way.
    Vector3 lift = normal * width;
    Triangle(base, l, ridge, ridge - lift);
    Triangle(base, ridge, r, ridge - lift);
    Triangle(l, tip, ridge, ridge - lift);
    Triangle(ridge, tip, r, ridge - lift);
    Triangle(base, l, ridge, ridge + lift);
    Triangle(base, ridge, r, ridge + lift);
    Triangle(l, tip, ridge, ridge + lift);
    Triangle(ridge, tip, r, ridge + lift);
}

void MeshBuilder::FlatBlade(const Vector3& base, const Vector3& tip, float width, bool sliver, bool upOnly) {
    Vector3 side, normal;
    BladeFrame(base, tip, side, normal);
    // Turning the normal up makes the first pass below the upper face, which is the one `upOnly`
    // keeps.
    if (normal.y < 0) normal = -normal;
    const Vector3 half = side * width * 0.5f;
    const Vector3 mid = base + (tip - base) * 0.4f;
    for (const Vector3& away : {mid - normal, mid + normal}) {
        // A sliver is one triangle, widest at the base; otherwise the blade is a kite, widest at
        // 40% of its length.
        if (sliver)
            Triangle(base - half, base + half, tip, away);
        else
            Quad(base, mid - half, tip, mid + half, away);
        if (upOnly) break;
    }
}

// Copies vertices as already placed and coloured; this builder's transform and colour do not
// apply. The offset is taken before the insert so that the other's marks shift correctly: with 30
// vertices here, its mark at 12 becomes 42. No mark is added at the seam, so its vertices before
// its first mark join the range open here.
void MeshBuilder::Append(const MeshBuilder& other) {
    std::uint32_t offset = static_cast<std::uint32_t>(_positions.size());
    _positions.insert(_positions.end(), other._positions.begin(), other._positions.end());
    _colors.insert(_colors.end(), other._colors.begin(), other._colors.end());
    for (std::uint32_t s : other._subMeshStarts) _subMeshStarts.push_back(s + offset);
    for (std::uint32_t s : other._pieceStarts) _pieceStarts.push_back(s + offset);
}

// Marks count vertices, yet serve as index positions too, because Build numbers the indices 0, 1,
// 2 and so on.
void MeshBuilder::NextSubMesh() {
    _subMeshStarts.push_back(static_cast<std::uint32_t>(_positions.size()));
}

void MeshBuilder::NextPiece() {
    _pieceStarts.push_back(static_cast<std::uint32_t>(_positions.size()));
}

// Leaves the builder untouched, so it can be extended and built again.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto m = std::make_shared<Mesh>(std::move(name));
    m->positions = _positions;
    m->colors = _colors;
    m->indices.resize(_positions.size());
    for (std::uint32_t i = 0; i < m->indices.size(); ++i) m->indices[i] = i;
    // Marks that do not move forward are dropped: 0, 36, 36 with 60 vertices gives starts 0, 36,
    // 60 and the ranges {0, 36} and {36, 24}. A mark after the last vertex still yields an empty
    // final submesh.
    if (!_subMeshStarts.empty()) {
        std::vector<std::uint32_t> starts = {0};
        for (std::uint32_t s : _subMeshStarts)
            if (s > starts.back()) starts.push_back(s);
        starts.push_back(static_cast<std::uint32_t>(_positions.size()));
        for (std::size_t i = 0; i + 1 < starts.size(); ++i)
            m->subMeshes.push_back({starts[i], starts[i + 1] - starts[i]});
    }
    if (!_pieceStarts.empty()) {
        std::vector<std::uint32_t> starts = {0};
        for (std::uint32_t s : _pieceStarts)
            if (s > starts.back()) starts.push_back(s);
        starts.push_back(static_cast<std::uint32_t>(_positions.size()));
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            // An empty piece has no first vertex to start its bounds from, and reading one would
            // run past the end of _positions.
            if (starts[i + 1] == starts[i]) continue;
            Mesh::Piece& piece = m->pieces.emplace_back();
            piece.indexStart = starts[i];
            piece.indexCount = starts[i + 1] - starts[i];
            Vector3 mn = _positions[starts[i]], mx = mn;
            for (std::uint32_t v = starts[i]; v < starts[i + 1]; ++v) {
                mn = glm::min(mn, _positions[v]);
                mx = glm::max(mx, _positions[v]);
            }
            piece.bounds.SetMinMax(mn, mx);
        }
    }
    m->RecalculateNormals();
    m->MarkChanged();
    return m;
}

// [SECTION] GPU upload

namespace gl {

// The generation goes along with each name because the same number may mean another object in a
// newer context.
MeshGpu::~MeshGpu() {
    DeferDeleteBuffer(vertexBuffer, generation);
    DeferDeleteBuffer(indexBuffer, generation);
    DeferDeleteVertexArray(vertexArray, generation);
}

// Returns whether there is anything to draw. An empty mesh still records its version, so it is not
// uploaded again on each call.
bool MeshGpu::Ensure(const Mesh& mesh) {
    auto& gpu = mesh._gpu;
    if (gpu && gpu->generation == ContextGeneration() && gpu->version == mesh.version())
        return gpu->indexCount > 0;
    // Only a missing or outdated context generation calls for new GL names; a changed version
    // alone refills the existing buffers.
    if (!gpu || gpu->generation != ContextGeneration()) {
        gpu = std::make_unique<MeshGpu>();
        gpu->generation = ContextGeneration();
        glGenBuffers(1, &gpu->vertexBuffer);
        glGenBuffers(1, &gpu->indexBuffer);
        glGenVertexArrays(1, &gpu->vertexArray);
    }
    std::size_t n = mesh.positions.size();
    // Normals of the wrong length count as missing, since the vertex loop reads one per position.
    bool haveNormals = mesh.normals.size() == n;
    std::vector<Vector3> normals;
    if (!haveNormals) {
        // Flat or smooth as the vertex sharing says, without touching the caller's mesh.
        normals.assign(n, Vector3(0));
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            Vector3 f =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
        for (auto& v : normals) v = math::Normalized(v);
    }
    const std::vector<Vector3>& nrm = haveNormals ? mesh.normals : normals;
    std::vector<PackedVertex> vertices(n);
    // Clamps before scaling so that bright colours do not wrap: 1.7 gives 255, and 0.5 gives
    // 127.5, rounded to 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < n; ++i) {
        PackedVertex& v = vertices[i];
        std::memcpy(v.position, &mesh.positions[i].x, sizeof v.position);
        std::memcpy(v.normal, &nrm[i].x, sizeof v.normal);
        // Colours and uvs may be shorter than the positions; the remaining vertices take defaults.
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        v.color[0] = byte(c.r);
        v.color[1] = byte(c.g);
        v.color[2] = byte(c.b);
        v.color[3] = byte(c.a);
        Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0);
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
    }
    // Bound before the buffers, because the vertex array records the index buffer binding and the
    // attribute pointers. It is unbound at the end so that later bindings do not alter it.
    glBindVertexArray(gpu->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    gpu->BindMeshAttribs();
    BindInstanceAttribs(0);
    glBindVertexArray(0);
    gpu->version = mesh.version();
    gpu->indexCount = static_cast<GLsizei>(mesh.indices.size());
    return gpu->indexCount > 0;
}

// Writes into whichever vertex array is bound. Both buffers are bound here first, since
// glVertexAttribPointer captures the current array buffer.
void MeshGpu::BindMeshAttribs() const {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(kColor);
    // GL_TRUE maps the bytes back to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
}

} // namespace gl

} // namespace engine
