#pragma once
// A canvas: the root of a tree of UI objects, laid out in reference pixels of a 1080 x 1920 portrait
// screen and scaled to the window.
//
// Scaling. scale = screen height / 1920 (ScaleMode::MatchHeight), so a phone-shaped window shows the
// reference layout exactly and a wide desktop window keeps it at full height, centred. The canvas's own
// rectangle always covers the whole screen: it is 1920 reference pixels high and screen width / scale
// wide, centred on the screen's centre. So on a wide window:
//   - an object anchored at the centre stays centred, at the size it has on a phone;
//   - "stretch" (anchors 0..1) reaches the real screen edges: full-screen backgrounds and blockers
//     cover the window;
//   - an object anchored to a side sits at that side of the window, not of the 1080-wide column.
//     Screens that want the phone's column put their content under referenceArea(), a centred
//     1080 x 1920 rectangle.
// ScaleMode::Expand uses min(width / 1080, height / 1920) instead, so the column always fits (a
// narrow, tall window); the canvas rectangle then grows in height as well as width.
//
// Coordinates. Canvas units are reference pixels with the origin at the screen's centre, y up. Screen
// points are pixels with the origin at the bottom-left (as Input reports them).
//
// Frame. UpdateLayout (the layout step; UpdateCanvases runs it for a scene after LateUpdate) notices
// changed structure, rectangles, transforms and canvas groups and recomputes only what changed. The
// mesh (CanvasMesh) is rebuilt only when a widget changed; a CanvasRenderer draws it. None of this
// needs a GL context: a headless run lays out, hit-tests and builds meshes as a windowed run does.
//
// 3D models. A child object without a RectTransform (and its whole subtree) is a 3D model of the
// canvas: its MeshRenderers are drawn lit, depth-tested among the canvas's models, at its place in the
// hierarchy (widgets before it draw under it, widgets after it over it). The canvas's UI camera is
// orthographic over the canvas rectangle: model space is canvas units (reference pixels, the model's
// Transform scale being pixels per metre), x right, y up, looking along +z, and only what lies within
// ModelDepth of the canvas plane is drawn. CanvasModel gives a model an anchored placement. Models
// belong on the UI layer (Layers "UI"): cameras that draw the world leave that layer out of their
// culling mask, or they draw the models a second time, in the world.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasMesh.h"
#include "engine/ui/Rect.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectMask;
class RectTransform;
class Scene;
class Selectable;
class Transform;

namespace ui {
struct CanvasGpu;
}

enum class ScaleMode : std::uint8_t { MatchHeight, Expand };

class Canvas : public Component {
public:
    static constexpr float ReferenceWidth = 1080;
    static constexpr float ReferenceHeight = 1920;
    // How far in front of and behind the canvas plane models are drawn, canvas units.
    static constexpr float ModelDepth = 10000;

    explicit Canvas(GameObject& owner);
    ~Canvas() override;

    // Canvases draw and take presses in ascending order (the highest is on top).
    int sortOrder = 0;
    ScaleMode scaleMode = ScaleMode::MatchHeight;

    // The screen the canvas fills, in pixels; the renderer and UpdateCanvases keep it current.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return _screenW; }
    int screenHeight() const { return _screenH; }
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units (the whole screen).
    Vector2 size() const;
    RectTransform& rectTransform() const;
    // A centred child of 1080 x 1920 reference pixels, made on first use.
    RectTransform& referenceArea();

    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;

    // The layout step: structure, rectangles, transforms, groups. Cheap when nothing changed.
    void UpdateLayout();
    // The mesh, rebuilt first when a widget changed since the last build. Runs the layout step.
    const CanvasMesh& mesh();
    bool meshDirty() const { return _meshDirty; }
    // How many times the mesh has been rebuilt.
    std::uint64_t rebuildCount() const { return _rebuilds; }

    // The layout step of every enabled canvas of `scene` (at this screen size), for the frame loop's
    // late stage. Without `layOut` only the screen size is passed on: each canvas then lays itself out
    // when it is read (a rectangle, its nodes, its mesh).
    static void UpdateCanvases(Scene& scene, int screenWidth, int screenHeight, bool layOut = true);
    // Every enabled canvas of `scene`, in ascending sortOrder (a reused list).
    static const std::vector<Canvas*>& CanvasesOf(const Scene& scene);

    // A laid-out object of this canvas, in draw order (hierarchy pre-order): what hit testing walks.
    struct Node {
        RectTransform* rect = nullptr;
        Transform* transform = nullptr;
        Graphic* graphic = nullptr;
        Selectable* selectable = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        int parent = -1;
        std::uint32_t childStart = 0, childCount = 0; // its Transform's children when the list was made
        std::uint32_t transformVersion = 0;
        Matrix4 toCanvas{1};
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clipped = false; // by a RectMask on it or above it
        Rect clip{};          // canvas units
    };
    const std::vector<Node>& nodes();
    // The node of `rect`, laid out; nullptr when it is not in this canvas.
    const Node* NodeOf(const RectTransform& rect);
    // The same without running the layout step first (from inside it, or from a component's callbacks).
    const Node* PeekNode(const RectTransform& rect) const;
    // A canvas point in the local space of a node; false when its placement cannot be inverted.
    static bool CanvasToLocal(const Node& node, Vector2 canvasPoint, Vector2& local);

    // The canvas that lays out `c`'s object (its own, or the nearest up the hierarchy); nullptr when none.
    static Canvas* Of(const Component& c);

    // The UI camera's view and projection for the canvas's models (world to canvas space, then the
    // canvas rectangle over the screen).
    Matrix4 modelView() const;
    Matrix4 modelProjection() const;
    // A 3D model of this canvas, in draw order: drawn before node `before` (or after every node when it
    // is the node count), clipped as its parent node is.
    struct Model {
        Transform* root = nullptr;
        int parent = -1;
        std::uint32_t before = 0;
    };
    const std::vector<Model>& models();

    // Internal: widgets report their changes.
    void MarkStructureDirty() { _structureDirty = _meshDirty = true; }
    void MarkLayoutDirty() { _layoutDirty = true; }
    void MarkGroupsDirty() { _groupsDirty = true; }
    void MarkMeshDirty() { _meshDirty = true; }
    ui::CanvasGpu& gpu();

    void OnEnable() override;
    void OnDisable() override;
    int registrySlot = -1; // internal

private:
    void RebuildNodes();
    bool StructureChanged() const;
    void LayOut();
    void ApplyGroups();
    void ApplyClips();
    void RebuildMesh();
    Rect RootRect() const;
    void UpdatePlacements(bool all);

    struct Child {
        Transform* transform;
        bool active;
    };
    std::vector<Node> _nodes;
    std::vector<Child> _children;
    struct Pending {
        Transform* transform;
        int parent;
        bool model;
    };
    std::vector<Pending> _stack;
    std::vector<Model> _models;
    std::vector<std::uint8_t> _changed;
    CanvasMesh _mesh;
    std::unique_ptr<ui::CanvasGpu> _gpu;
    Ref<RectTransform> _referenceArea;
    int _screenW = 540, _screenH = 960;
    Rect _rootRect{};
    Matrix4 _canvasInverse{1};
    std::uint32_t _canvasVersion = ~0u;
    bool _structureDirty = true, _layoutDirty = true, _groupsDirty = true, _meshDirty = true;
    bool _clipsDirty = true;
    bool _inLayout = false;
    std::uint64_t _rebuilds = 0;
};

} // namespace engine
