#pragma once
// Materials (a shader kind, a base colour, a render queue and named properties), per-renderer
// overrides in a MaterialPropertyBlock, and textures.
//
// Properties are addressed by ids from ShaderProperty::PropertyToID ("_Color" and friends); the
// built-in shaders read:
//   _Color        Color  base colour, multiplied by vertex and instance colours
//   _Alpha        float  multiplies the final alpha (fades); 1 by default
//   _Emission     Color  added after lighting (hit flashes, glowing parts); rgb only
//   _OutlineColor Color  text: outline colour
//   _OutlineWidth float  text: outline width, 0..0.5 of the glyph's distance range
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ShaderProperty.h"
#include "engine/math/Math.h"

namespace engine {

enum class ShaderKind : std::uint8_t {
    LitOpaque,      // flat-shaded by the sun and the sky, casts and receives shadows
    LitTransparent, // as LitOpaque, alpha-blended, drawn back to front after the opaque pass
    Unlit,          // colour only (optionally textured), opaque
    UnlitTransparent,
    Particles, // lit, alpha-blended, no depth writes, both faces
    Text,      // signed-distance glyphs; see Font
};

// Render queues: lower draws first. Opaque kinds default to Geometry, blended kinds to Transparent.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

bool IsTransparent(ShaderKind kind);

// Ids of the built-in properties, interned once.
struct ShaderIds {
    static int Color();
    static int Alpha();
    static int Emission();
    static int OutlineColor();
    static int OutlineWidth();
};

// An RGBA8 texture on the GPU. Made from pixels, or owned by a Font or a RenderTarget.
class Texture {
public:
    // Rows top to bottom, 4 bytes a pixel. Needs a current context when first drawn, not when made.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba,
                                               bool smooth = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    // Replaces the pixels; uploaded at the next draw.
    void SetPixels(int width, int height, const std::uint8_t* pixels, int channels);

    // Internal: binds to the given unit, uploading first when needed.
    void Bind(int unit) const;
    // Internal: wraps a texture another GL owner made (a render target's colour buffer).
    static std::shared_ptr<Texture> Wrap(unsigned glName, int width, int height);

private:
    Texture() = default;
    int _width = 0, _height = 0, _channels = 4;
    bool _smooth = true;
    bool _owned = true;
    std::vector<std::uint8_t> _pixels;
    mutable unsigned _name = 0;
    mutable std::uint32_t _generation = 0;
    mutable bool _dirty = true;
};

// Per-property values: a small flat table (materials hold a handful of properties).
class PropertyTable {
public:
    void SetVector(int id, const Vector4& v);
    void SetColor(int id, Color c) { SetVector(id, {c.r, c.g, c.b, c.a}); }
    void SetFloat(int id, float f) { SetVector(id, {f, 0, 0, 0}); }
    const Vector4* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    void Remove(int id);
    void Clear() {
        _count = 0;
        _more.clear();
    }
    bool Empty() const { return _count == 0; }

private:
    struct Entry {
        int id;
        Vector4 value;
    };
    // Blocks and materials hold a handful of properties: the first few live inline, so copying a
    // block onto a renderer (every spawn, every blink) never touches the heap.
    static constexpr std::size_t kInline = 4;
    Entry& At(std::size_t i) { return i < kInline ? _inline[i] : _more[i - kInline]; }
    const Entry& At(std::size_t i) const { return i < kInline ? _inline[i] : _more[i - kInline]; }
    std::array<Entry, kInline> _inline {};
    std::vector<Entry> _more;
    std::size_t _count = 0;
};

class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::LitOpaque, Color color = {},
                      std::string name = "Material");
    static std::shared_ptr<Material> Create(ShaderKind kind, Color color = {},
                                            std::string name = "Material") {
        return std::make_shared<Material>(kind, color, std::move(name));
    }

    std::string name;

    ShaderKind shader() const { return _kind; }
    // Also resets the render queue to the kind's default.
    void SetShader(ShaderKind kind);
    int renderQueue() const { return _queue; }
    void SetRenderQueue(int queue) { _queue = queue; }
    bool transparent() const { return IsTransparent(_kind); }

    Color color() const { return GetColor(ShaderIds::Color()); }
    void SetColor(Color c) { SetColor(ShaderIds::Color(), c); }

    void SetColor(int id, Color c) { _properties.SetColor(id, c); }
    void SetColor(std::string_view name, Color c) { SetColor(ShaderProperty::PropertyToID(name), c); }
    void SetFloat(int id, float f) { _properties.SetFloat(id, f); }
    void SetFloat(std::string_view name, float f) { SetFloat(ShaderProperty::PropertyToID(name), f); }
    Color GetColor(int id) const;
    float GetFloat(int id, float fallback = 0) const;
    bool HasProperty(int id) const { return _properties.Has(id); }
    const PropertyTable& properties() const { return _properties; }

    // Unlit and text materials sample it (text: the font's atlas, set by TextMesh).
    std::shared_ptr<Texture> mainTexture;
    // Draw both faces (leaves, flags). Particles always do.
    bool doubleSided = false;
    bool receiveShadows = true;

private:
    ShaderKind _kind;
    int _queue;
    PropertyTable _properties;
};

// Overrides of material properties for one renderer, so objects share a material and still differ
// ("_Color" per bot, "_Alpha" for fading). An empty block changes nothing.
class MaterialPropertyBlock {
public:
    void SetColor(int id, Color c) { _values.SetColor(id, c); }
    void SetColor(std::string_view name, Color c) { SetColor(ShaderProperty::PropertyToID(name), c); }
    void SetFloat(int id, float f) { _values.SetFloat(id, f); }
    void SetFloat(std::string_view name, float f) { SetFloat(ShaderProperty::PropertyToID(name), f); }
    bool HasProperty(int id) const { return _values.Has(id); }
    Color GetColor(int id, Color fallback = {}) const;
    float GetFloat(int id, float fallback = 0) const;
    void Clear() { _values.Clear(); }
    bool isEmpty() const { return _values.Empty(); }
    const PropertyTable& values() const { return _values; }

private:
    PropertyTable _values;
};

} // namespace engine
