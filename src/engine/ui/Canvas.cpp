// [SECTION] index
//   Registry       the live canvases, by scene and sort order
//   Screen         scale, size, conversions
//   Layout step    structure, rectangles, placements, groups, clips
//   Mesh           rebuilding the canvas's one mesh; the models' camera
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGpu.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// [SECTION] Registry

namespace {
// A function-local static is built on first use, whatever the order of static initialisation. It
// holds plain pointers, which OnEnable adds and OnDisable removes.
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> live;
    return live;
}
} // namespace

Canvas::Canvas(GameObject& owner) : Component(owner) {}

// Defined here because the header only forward-declares CanvasGpu, and the unique_ptr needs the
// complete type to delete it.
Canvas::~Canvas() = default;

void Canvas::OnEnable() {
    assert(GetComponent<RectTransform>() &&
           "Canvas:: its object needs a RectTransform: make it with RectTransform::Create");
    auto& live = Live();
    // A negative slot means "not listed", so enabling twice cannot add a second entry.
    if (registrySlot < 0) {
        registrySlot = static_cast<int>(live.size());
        live.push_back(this);
    }
    MarkStructureDirty();
}

void Canvas::OnDisable() {
    auto& live = Live();
    if (registrySlot < 0) return;
    // Swap with the last entry and pop: when slot 0 of three leaves, the canvas in slot 2 moves to
    // slot 0 and is told so. If this canvas is itself the last, these lines write to itself, which
    // is why its slot is reset to -1 only afterwards.
    live[static_cast<std::size_t>(registrySlot)] = live.back();
    live[static_cast<std::size_t>(registrySlot)]->registrySlot = registrySlot;
    live.pop_back();
    registrySlot = -1;
}

// The result is one static list that the next call clears, for whichever scene, so finish with it
// or copy it before calling again.
const std::vector<Canvas*>& Canvas::CanvasesOf(const Scene& scene) {
    static std::vector<Canvas*> out;
    out.clear();
    for (Canvas* c : Live())
        if (&c->gameObject().scene() == &scene && c->isActiveAndEnabled()) out.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a handful of canvases).
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t k = i; k > 0 && out[k]->sortOrder < out[k - 1]->sortOrder; --k)
            std::swap(out[k], out[k - 1]);
    return out;
}

void Canvas::UpdateCanvases(Scene& scene, int screenWidth, int screenHeight, bool layOut) {
    for (Canvas* c : CanvasesOf(scene)) {
        // The size goes in before the layout, since the root rectangle and the scale both derive
        // from it.
        c->SetScreenSize(screenWidth, screenHeight);
        if (layOut) c->UpdateLayout();
    }
}

Canvas* Canvas::Of(const Component& c) {
    if (auto* rt = c.GetComponent<RectTransform>(); rt && rt->canvas()) return rt->canvas();
    return c.GetComponentInParent<Canvas>();
}

ui::CanvasGpu& Canvas::gpu() {
    if (!_gpu) _gpu = std::make_unique<ui::CanvasGpu>();
    return *_gpu;
}

RectTransform& Canvas::rectTransform() const {
    return *GetComponent<RectTransform>();
}

RectTransform& Canvas::referenceArea() {
    if (!_referenceArea) {
        RectTransform& area = RectTransform::Create(gameObject().scene(), "ReferenceArea", &rectTransform());
        area.SetSizeDelta({ReferenceWidth, ReferenceHeight});
        _referenceArea = area;
    }
    return *_referenceArea;
}

// [SECTION] Screen

void Canvas::SetScreenSize(int width, int height) {
    // At least one pixel each way: a window reported with height 0 would make the scale 0, and
    // size() divides by it.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _screenW && height == _screenH) return;
    _screenW = width;
    _screenH = height;
    _layoutDirty = _meshDirty = true;
}

// On a 540 x 1200 screen MatchHeight gives 1200 / 1920 = 0.625 and a canvas 864 units wide, too
// narrow for the 1080 column. Expand takes min(0.625, 540 / 1080) = 0.5, which makes the canvas
// 1080 x 2400.
float Canvas::scaleFactor() const {
    float byHeight = static_cast<float>(_screenH) / ReferenceHeight;
    if (scaleMode == ScaleMode::MatchHeight) return byHeight;
    return std::min(byHeight, static_cast<float>(_screenW) / ReferenceWidth);
}

Vector2 Canvas::size() const {
    return Vector2(static_cast<float>(_screenW), static_cast<float>(_screenH)) / scaleFactor();
}

Rect Canvas::RootRect() const {
    Vector2 s = size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// At 540 x 960 the scale is 0.5, so the screen's centre (270, 480) maps to (0, 0) and its top
// right corner (540, 960) to (540, 960). CanvasToScreen is the exact reverse.
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    Vector2 centre(static_cast<float>(_screenW) * 0.5f, static_cast<float>(_screenH) * 0.5f);
    return (screen - centre) / scaleFactor();
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    Vector2 centre(static_cast<float>(_screenW) * 0.5f, static_cast<float>(_screenH) * 0.5f);
    return canvas * scaleFactor() + centre;
}

// Inverts only the x and y part of the placement by Cramer's rule; z is ignored. glm indexes by
// column first, so m[3] is the translation. With scale 2 and translation (10, 0), the point (30,
// 8) becomes (20, 8) and then the local point (10, 4).
bool Canvas::CanvasToLocal(const Node& node, Vector2 p, Vector2& local) {
    const Matrix4& m = node.toCanvas;
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // A node scaled to zero on an axis or turned edge-on has no inverse; `local` is then left
    // untouched.
    if (std::fabs(det) < 1e-12f) return false;
    float x = p.x - m[3][0], y = p.y - m[3][1];
    local = {(d * x - b * y) / det, (a * y - c * x) / det};
    return true;
}

// [SECTION] Layout step

const std::vector<Canvas::Node>& Canvas::nodes() {
    UpdateLayout();
    return _nodes;
}

// The pointer leads into the node list, so it holds only until the next structural rebuild.
const Canvas::Node* Canvas::NodeOf(const RectTransform& rect) {
    UpdateLayout();
    return PeekNode(rect);
}

const Canvas::Node* Canvas::PeekNode(const RectTransform& rect) const {
    // The rectangle remembers its canvas and node index, but a later rebuild can leave that index
    // out of range or pointing at another object's node. Hence the range check here and the
    // comparison of the node's rectangle below.
    if (rect._canvas.Get() != this || rect._node < 0 || rect._node >= static_cast<int>(_nodes.size()))
        return nullptr;
    const Node& n = _nodes[static_cast<std::size_t>(rect._node)];
    return n.rect == &rect ? &n : nullptr;
}

void Canvas::UpdateLayout() {
    // ApplyGroups calls out to widgets in mid-layout; if one of them asks for the layout again,
    // the nested call returns at once instead of walking half-updated nodes.
    if (_inLayout || !isActiveAndEnabled()) return;
    _inLayout = true;
    bool rebuilt = false;
    if (_structureDirty || StructureChanged()) {
        RebuildNodes();
        rebuilt = true;
    }
    // The order matters: LayOut may move transforms, UpdatePlacements then reads their matrices,
    // and ApplyClips needs both the rectangles and the matrices. After a rebuild the groups and
    // clips run regardless, because new nodes start with default values.
    LayOut();
    UpdatePlacements(rebuilt);
    if (_groupsDirty || rebuilt) ApplyGroups();
    if (_clipsDirty || rebuilt) ApplyClips();
    _inLayout = false;
}

bool Canvas::StructureChanged() const {
    // Pointer comparisons only: a child that went away is never read through its old pointer.
    for (const Node& n : _nodes) {
        const auto& children = n.transform->children();
        // Comparing the counts first keeps the indexing below within both lists. Inactive children
        // are in the snapshot too, so switching one on is noticed, and a reordering shows up as a
        // pointer mismatch.
        if (children.size() != n.childCount) return true;
        for (std::uint32_t k = 0; k < n.childCount; ++k) {
            const Child& seen = _children[n.childStart + k];
            if (children[k] != seen.transform || children[k]->gameObject().activeSelf() != seen.active)
                return true;
        }
    }
    return false;
}

void Canvas::RebuildNodes() {
    _structureDirty = false;
    _layoutDirty = _groupsDirty = _meshDirty = true;
    _nodes.clear();
    _models.clear();
    _children.clear();
    _stack.clear();
    if (!GetComponent<RectTransform>()) {
        Log::Error("Canvas:: its object needs a RectTransform: make it with RectTransform::Create");
        return;
    }
    // The canvas's own object becomes node 0, the only one whose parent is -1.
    _stack.push_back({&transform(), -1, false});
    // Pre-order without recursion: children go on the stack last first.
    while (!_stack.empty()) {
        // The entry is copied out, as the pop and the later pushes would invalidate a reference
        // into the stack.
        auto [t, parent, model] = _stack.back();
        _stack.pop_back();
        if (model) {
            // The node count so far fixes the model's place in the draw order: after nodes 0 to 2
            // it is 3, so the model is drawn just ahead of node 3. Its children are not pushed,
            // which keeps its subtree out of the node list.
            _models.push_back({t, parent, static_cast<std::uint32_t>(_nodes.size())});
            continue;
        }
        GameObject& go = t->gameObject();
        Node n;
        n.rect = go.GetComponent<RectTransform>();
        n.transform = t;
        n.parent = parent;
        n.transformVersion = ~0u;
        for (const auto& c : go.components()) {
            if (!c->enabled() || c->IsDestroying()) continue;
            Component* comp = c.get();
            // The first enabled component of each kind wins, and a single component may fill
            // several of these roles.
            if (!n.graphic) n.graphic = dynamic_cast<Graphic*>(comp);
            if (!n.selectable) n.selectable = dynamic_cast<Selectable*>(comp);
            if (!n.group) n.group = dynamic_cast<CanvasGroup*>(comp);
            if (!n.mask) n.mask = dynamic_cast<RectMask*>(comp);
        }
        n.childStart = static_cast<std::uint32_t>(_children.size());
        n.childCount = static_cast<std::uint32_t>(t->children().size());
        for (Transform* c : t->children()) _children.push_back({c, c->gameObject().activeSelf()});
        int index = static_cast<int>(_nodes.size());
        // This back link is what PeekNode relies on; the dirty mark makes LayOut compute the
        // rectangle afresh.
        n.rect->_canvas = this;
        n.rect->_node = index;
        n.rect->_dirty = true;
        // A node is stored before its children are visited, so a parent's index is lower than its
        // child's. The layout, group and clip passes depend on this to finish in one forward loop.
        _nodes.push_back(n);
        const auto& kids = t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            GameObject& child = (*it)->gameObject();
            // Nested canvases are not this canvas's; objects without a rectangle are its 3D models.
            if (!child.activeSelf() || child.GetComponent<Canvas>()) continue;
            _stack.push_back({*it, index, !child.GetComponent<RectTransform>()});
        }
    }
}

void Canvas::LayOut() {
    Rect root = RootRect();
    bool rootChanged = root != _rootRect;
    if (!_layoutDirty && !rootChanged) return;
    _layoutDirty = false;
    _rootRect = root;
    _changed.assign(_nodes.size(), 0);
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        Node& n = _nodes[i];
        RectTransform& rt = *n.rect;
        // Parents come first in the list, so the parent's flag is already settled for this pass.
        bool parentChanged = n.parent < 0 ? rootChanged : _changed[static_cast<std::size_t>(n.parent)] != 0;
        if (!rt._dirty && !parentChanged) continue;
        rt._dirty = false;
        Rect r = root;
        if (n.parent >= 0) {
            Rect pr = _nodes[static_cast<std::size_t>(n.parent)].rect->_rect;
            // Take a parent rectangle from (-540, -960), sized 1080 x 1920, with anchors (0, 0) to
            // (1, 0), pivot (0.5, 0), size delta (-40, 100) and anchored position (0, 20). The
            // size becomes 1040 x 100, the pivot lands at (0, -940) in the parent, and the
            // rectangle, measured from its own pivot, is (-520, 0, 1040, 100).
            Vector2 lo = pr.min() + rt._anchorMin * pr.size();
            Vector2 hi = pr.min() + rt._anchorMax * pr.size();
            Vector2 size = hi - lo + rt._sizeDelta;
            Vector2 at = lo + (hi - lo) * rt._pivot + rt._anchoredPosition;
            r = {-rt._pivot.x * size.x, -rt._pivot.y * size.y, size.x, size.y};
            Vector3 local = n.transform->localPosition();
            // Written only when x or y differs, and z is kept, so depth set by other code survives
            // the layout.
            if (local.x != at.x || local.y != at.y) n.transform->SetLocalPosition({at.x, at.y, local.z});
        }
        // The rectangle is relative to the pivot, so a pure move leaves it equal and the children
        // are not laid out again; the move reaches them through their matrices in
        // UpdatePlacements.
        if (r != rt._rect) {
            rt._rect = r;
            _changed[i] = 1;
            _meshDirty = _clipsDirty = true;
        }
    }
}

void Canvas::UpdatePlacements(bool all) {
    const Transform& own = transform();
    // Every placement is relative to the canvas, so a change of the canvas's own transform makes
    // all of them stale.
    if (own.Version() != _canvasVersion || all) {
        _canvasInverse = glm::inverse(own.localToWorldMatrix());
        _canvasVersion = own.Version();
        all = true;
    }
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        Node& n = _nodes[i];
        if (!all && n.transform->Version() == n.transformVersion) continue;
        // Node 0 is the canvas itself, whose local space is canvas space, hence the identity.
        n.toCanvas = i == 0 ? Matrix4(1) : _canvasInverse * n.transform->localToWorldMatrix();
        n.transformVersion = n.transform->Version();
        _meshDirty = _clipsDirty = true;
    }
}

void Canvas::ApplyGroups() {
    _groupsDirty = false;
    for (Node& n : _nodes) {
        float alpha = 1;
        bool interactable = true, blocks = true;
        if (n.parent >= 0) {
            const Node& p = _nodes[static_cast<std::size_t>(n.parent)];
            alpha = p.alpha;
            interactable = p.interactable;
            blocks = p.blocksRaycasts;
        }
        if (n.group) {
            // Alpha multiplies down the tree (0.5 inside 0.5 gives 0.25), while a single false
            // flag switches off the whole subtree.
            alpha *= n.group->alpha();
            interactable = interactable && n.group->interactable();
            blocks = blocks && n.group->blocksRaycasts();
        }
        if (alpha != n.alpha) _meshDirty = true;
        bool interactableChanged = interactable != n.interactable;
        n.alpha = alpha;
        n.interactable = interactable;
        n.blocksRaycasts = blocks;
        // Called after the new state is stored, so a widget that looks up its node with PeekNode
        // sees the current value.
        if (interactableChanged && n.selectable) n.selectable->Refresh();
    }
}

void Canvas::ApplyClips() {
    _clipsDirty = false;
    for (Node& n : _nodes) {
        bool clipped = false;
        Rect clip{};
        if (n.parent >= 0) {
            const Node& p = _nodes[static_cast<std::size_t>(n.parent)];
            clipped = p.clipped;
            clip = p.clip;
        }
        if (n.mask && n.mask->enabled()) {
            // The box around the rectangle's corners, in canvas units.
            const Rect& r = n.rect->_rect;
            const Matrix4& m = n.toCanvas;
            Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            // All four corners are needed because a rotated node's extremes may be any of them.
            // The clip stays an axis-aligned box, so a rotated mask clips to its bounding box.
            for (Vector2 c : {r.min(), r.max(), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMin())}) {
                Vector2 p(m[0][0] * c.x + m[1][0] * c.y + m[3][0], m[0][1] * c.x + m[1][1] * c.y + m[3][1]);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            if (clipped) {
                lo = glm::max(lo, clip.min());
                // The outer max keeps disjoint masks from giving a negative size: an inherited
                // clip of x 0 to 100 and a mask of 150 to 200 give lo = 150 and hi = 150, an empty
                // box.
                hi = glm::max(glm::min(hi, clip.max()), lo);
            }
            clip = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            clipped = true;
        }
        n.clipped = clipped;
        n.clip = clip;
    }
}

// [SECTION] Mesh

const CanvasMesh& Canvas::mesh() {
    UpdateLayout();
    if (_meshDirty) RebuildMesh();
    return _mesh;
}

void Canvas::RebuildMesh() {
    // Cleared before the widgets are populated, so a change they report meanwhile still causes
    // another rebuild.
    _meshDirty = false;
    ++_rebuilds;
    _mesh.Clear();
    ++_mesh.version;
    const float scale = scaleFactor();
    std::size_t model = 0;
    // `model` only moves forward, which works because the traversal stored the models in ascending
    // `before`. Models under a fully transparent parent are passed over.
    auto modelsBefore = [&](std::size_t node) {
        for (; model < _models.size() && _models[model].before <= node; ++model)
            if (_nodes[static_cast<std::size_t>(_models[model].parent)].alpha > 0)
                _mesh.AddModel(static_cast<int>(model));
    };
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        // Runs before the skip below, so a node without a graphic still lets the models ahead of
        // it through.
        modelsBefore(i);
        const Node& n = _nodes[i];
        if (!n.graphic || n.alpha <= 0) continue;
        _mesh.SetPlacement(n.toCanvas, n.alpha, scale);
        _mesh.SetClip(n.clipped, n.clip);
        Color c = n.graphic->color(), t = n.graphic->tint();
        // The group alpha is not in this product; SetPlacement has already received it.
        n.graphic->Populate(_mesh, n.rect->_rect, {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a});
    }
    // Picks up the models that follow the last node, whose `before` equals the node count.
    modelsBefore(_nodes.size());
}

const std::vector<Canvas::Model>& Canvas::models() {
    UpdateLayout();
    return _models;
}

Matrix4 Canvas::modelView() const {
    // The engine's views mirror z: the camera looks along the canvas's +z.
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(transform().localToWorldMatrix());
}

Matrix4 Canvas::modelProjection() const {
    Vector2 half = size() * 0.5f;
    // The near plane is negative because the canvas plane sits at depth 0 and models may stand on
    // either side of it.
    return glm::ortho(-half.x, half.x, -half.y, half.y, -ModelDepth, ModelDepth);
}

} // namespace engine
