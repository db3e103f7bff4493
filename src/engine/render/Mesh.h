#pragma once
// Triangle meshes: positions, normals, colours and (optional) texture coordinates per vertex, and
// indices. Front faces wind so that cross(b - a, c - a) points out of the surface.
//
// Flat shading comes from the data: give every face its own vertices (MeshBuilder does) and
// RecalculateNormals gives each face its own normal. Meshes are shared by renderers and batches
// through std::shared_ptr; after editing the arrays call MarkChanged() and the next draw uploads them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Frustum.h"

namespace engine {

namespace gl {
struct MeshGpu;
}

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A range of indices drawn with one material slot of a MeshRenderer.
    struct SubMesh {
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
    };

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals; // one per position; empty: RecalculateNormals runs at upload
    std::vector<Color> colors;    // one per position; empty: white
    std::vector<Vector2> uvs;     // one per position; empty: zero
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes; // empty: one sub-mesh of every index

    // A long mesh (a wall, the soil of a field) in pieces along its indices, each with its box: a
    // renderer draws the run of pieces from the first to the last one in view, still one draw call
    // per sub-mesh. Empty: the mesh is drawn whole.
    struct Piece {
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
        Bounds bounds;
    };
    std::vector<Piece> pieces;

    // A cheaper stand-in with the same look from afar. Instanced batches (InstancedBatch.h) draw it
    // for the chunks lying wholly `leanDistance` metres or more from the camera, and for every chunk
    // at quality level 0; renderers always draw the mesh itself.
    std::shared_ptr<Mesh> lean;
    float leanDistance = 0;

    // Face-area-weighted vertex normals: unshared vertices get their face's normal (flat shading).
    void RecalculateNormals();
    // Box and sphere around the positions; also run by MarkChanged.
    void RecalculateBounds();
    // Call after editing the arrays.
    void MarkChanged();

    const Bounds& bounds() const { return _bounds; }
    // Around the box's centre, so it is tight for the usual roughly round shapes.
    const BoundingSphere& boundingSphere() const { return _sphere; }
    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int i) const;
    std::uint32_t version() const { return _version; }

    // Axis-aligned, centred on the origin, one colour, flat-shaded.
    static std::shared_ptr<Mesh> Cube(float size = 1, Color color = {});
    // A square in the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Plane(float size = 1, Color color = {});
    // A square in the XY plane facing -Z (toward a camera that looks along +Z), uv 0..1.
    static std::shared_ptr<Mesh> Quad(float size = 1, Color color = {});

    gl::MeshGpu* gpu() const { return _gpu.get(); } // the render device's upload, if any

private:
    friend struct gl::MeshGpu;
    Bounds _bounds;
    BoundingSphere _sphere;
    std::uint32_t _version = 1;
    mutable std::unique_ptr<gl::MeshGpu> _gpu;
};

// Builds flat-shaded low-poly meshes from primitives. Every primitive takes the current colour and
// is placed by the current transform; faces are oriented outward from each primitive's centre, so
// callers never think about winding.
class MeshBuilder {
public:
    MeshBuilder& SetColor(Color c) {
        _color = c;
        return *this;
    }
    // Placement of the primitives that follow (local to the mesh).
    MeshBuilder& SetTransform(const Matrix4& m) {
        _matrix = m;
        return *this;
    }
    MeshBuilder& SetTransform(const Vector3& position, const Quaternion& rotation = math::Identity,
                              const Vector3& scale = Vector3(1));
    MeshBuilder& ResetTransform() { return SetTransform(Matrix4(1)); }

    // One face; `outward` is a point the face looks away from (use its solid's centre).
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward);
    // A face seen from both sides (leaves, flags, ribbons).
    void DoubleSidedQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    // Lean variants (a model's stand-in seen from above and afar) leave out what looks down: a box's
    // bottom, a cylinder's bottom cap, a ball's bottom band.
    void Box(const Vector3& center, const Vector3& size, bool bottom = true);
    // How a cylinder is closed: both caps fanned from their centres, the top alone fanned from a
    // corner (sides - 2 faces, the same flat look), or open.
    enum class Caps { Both, Top, None };
    // A prism or frustum of `sides` around +Y from `baseCenter`; radiusTop 0 makes a cone.
    void Cylinder(const Vector3& baseCenter, float radiusBottom, float radiusTop, float height, int sides,
                  Caps caps = Caps::Both);
    // A flat polygon of `sides` corners around +Y at `center`, placed as a cylinder's rings, facing up.
    void Disc(const Vector3& center, float radius, int sides);
    // A low-poly ball: `rings` latitude bands of `sides` faces.
    void Sphere(const Vector3& center, float radius, int sides = 8, int rings = 5, bool bottom = true);
    // A pointed four-sided leaf blade from `base` to `tip`, `width` across, seen from both sides.
    void Blade(const Vector3& base, const Vector3& tip, float width);
    // The blade's outline without its ridge: a flat diamond, or (`sliver`) a triangle from the base,
    // `width` across, to the tip; both faces, or (`upOnly`) the one looking up.
    void FlatBlade(const Vector3& base, const Vector3& tip, float width, bool sliver, bool upOnly);

    // Appends another builder's faces as they are.
    void Append(const MeshBuilder& other);
    bool Empty() const { return _positions.empty(); }
    // Starts a new sub-mesh (for the next material slot).
    void NextSubMesh();
    // Starts a new piece (Mesh::pieces): what follows is culled apart from what came before.
    void NextPiece();
    std::shared_ptr<Mesh> Build(std::string name = "Mesh") const;

private:
    Vector3 Place(const Vector3& p) const { return Vector3(_matrix * Vector4(p, 1)); }
    // A blade's sideways direction and the normal of its plane.
    static void BladeFrame(const Vector3& base, const Vector3& tip, Vector3& side, Vector3& normal);
    void Emit(const Vector3& a, const Vector3& b, const Vector3& c);
    Color _color{};
    Matrix4 _matrix{1};
    std::vector<Vector3> _positions;
    std::vector<Color> _colors;
    std::vector<std::uint32_t> _subMeshStarts;
    std::vector<std::uint32_t> _pieceStarts;
};

} // namespace engine
