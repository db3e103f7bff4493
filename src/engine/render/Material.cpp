/*
 * Stores shader properties as Vector4 values keyed by integer id, and keeps texture pixels on the
 * CPU until a draw needs them on the GPU. Material and MaterialPropertyBlock both work through a
 * PropertyTable: colours use all four components, floats just x, and getters fall back when the id
 * is absent. A Texture either owns its GL name, created and filled in Bind, or wraps one made
 * elsewhere, which it neither fills nor deletes. SetPixels therefore needs no GL context, while
 * Bind does.
 */
#include "engine/render/Material.h"

#include <cstring>

#include "engine/render/GL.h"

namespace engine {

bool IsTransparent(ShaderKind kind) {
    return kind == ShaderKind::LitTransparent || kind == ShaderKind::UnlitTransparent ||
           kind == ShaderKind::Particles || kind == ShaderKind::Text;
}

int ShaderIds::Color() {
    static const int id = ShaderProperty::PropertyToID("_Color");
    return id;
}
int ShaderIds::Alpha() {
    static const int id = ShaderProperty::PropertyToID("_Alpha");
    return id;
}
int ShaderIds::Emission() {
    static const int id = ShaderProperty::PropertyToID("_Emission");
    return id;
}
int ShaderIds::OutlineColor() {
    static const int id = ShaderProperty::PropertyToID("_OutlineColor");
    return id;
}
int ShaderIds::OutlineWidth() {
    static const int id = ShaderProperty::PropertyToID("_OutlineWidth");
    return id;
}

// [SECTION] PropertyTable

void PropertyTable::SetVector(int id, const Vector4& v) {
    // The scan comes first so that an id is stored at most once; setting it again overwrites in
    // place.
    for (std::size_t i = 0; i < _count; ++i)
        if (At(i).id == id) {
            At(i).value = v;
            return;
        }
    // Slots 0 to 3 live in _inline and slot 4 becomes _more[0].
    if (_count < kInline)
        _inline[_count] = {id, v};
    else
        _more.push_back({id, v});
    ++_count;
}

// The pointer aims into the table itself, so a later SetVector, Remove or Clear can change or
// invalidate what it points to.
const Vector4* PropertyTable::Find(int id) const {
    for (std::size_t i = 0; i < _count; ++i)
        if (At(i).id == id) return &At(i).value;
    return nullptr;
}

void PropertyTable::Remove(int id) {
    for (std::size_t i = 0; i < _count; ++i)
        if (At(i).id == id) {
            // Keep the order: later entries move up one.
            for (std::size_t j = i + 1; j < _count; ++j) At(j - 1) = At(j);
            --_count;
            // _count is already reduced here: going from 5 entries to 4 drops the last one in
            // _more, while going from 4 to 3 leaves _more alone.
            if (_count >= kInline) _more.pop_back();
            return;
        }
}

// [SECTION] Material

Material::Material(ShaderKind kind, Color c, std::string n) : name(std::move(n)), _kind(kind) {
    _queue = IsTransparent(kind) ? RenderQueue::Transparent : RenderQueue::Geometry;
    SetColor(c);
}

void Material::SetShader(ShaderKind kind) {
    _kind = kind;
    // Discards a queue set through SetRenderQueue, so set a custom queue after the shader.
    _queue = IsTransparent(kind) ? RenderQueue::Transparent : RenderQueue::Geometry;
}

Color Material::GetColor(int id) const {
    if (const Vector4* v = _properties.Find(id)) return {v->x, v->y, v->z, v->w};
    // Emission is added after lighting, so an unset one must read as zero.
    return id == ShaderIds::Emission() ? Color{0, 0, 0, 0} : Color{};
}

float Material::GetFloat(int id, float fallback) const {
    const Vector4* v = _properties.Find(id);
    return v ? v->x : fallback;
}

Color MaterialPropertyBlock::GetColor(int id, Color fallback) const {
    const Vector4* v = _values.Find(id);
    return v ? Color{v->x, v->y, v->z, v->w} : fallback;
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    const Vector4* v = _values.Find(id);
    return v ? v->x : fallback;
}

// [SECTION] Texture

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba, bool smooth) {
    std::shared_ptr<Texture> t(new Texture());
    t->_smooth = smooth;
    t->SetPixels(width, height, rgba, 4);
    return t;
}

std::shared_ptr<Texture> Texture::Wrap(unsigned glName, int width, int height) {
    std::shared_ptr<Texture> t(new Texture());
    t->_owned = false;
    t->_name = glName;
    t->_width = width;
    t->_height = height;
    t->_generation = gl::ContextGeneration();
    t->_dirty = false;
    return t;
}

Texture::~Texture() {
    if (_owned) gl::DeferDeleteTexture(_name, _generation);
}

void Texture::SetPixels(int width, int height, const std::uint8_t* pixels, int channels) {
    _width = width;
    _height = height;
    // Anything but 1 channel is stored as 4, so `pixels` must then hold width * height * 4 bytes.
    _channels = channels == 1 ? 1 : 4;
    _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                   static_cast<std::size_t>(_channels));
    if (pixels) std::memcpy(_pixels.data(), pixels, _pixels.size());
    _dirty = true;
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // A GL name belongs to the context that made it. After a context change a new one is made and
    // refilled from _pixels, which is why the CPU copy outlives the upload.
    if (_owned && (_name == 0 || _generation != gl::ContextGeneration())) {
        glGenTextures(1, &_name);
        _generation = gl::ContextGeneration();
        _dirty = true;
    }
    glBindTexture(GL_TEXTURE_2D, _name);
    if (_owned && _dirty) {
        GLenum filter = _smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows are tightly packed, whereas the default alignment of 4 would read a 5-pixel R8 row
        // as 8 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows arrive top first; GL's first row is the bottom, so uv (0,0) is the image's bottom-left.
        std::vector<std::uint8_t> flipped(_pixels.size());
        std::size_t row = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_channels);
        for (int y = 0; y < _height; ++y)
            std::memcpy(flipped.data() + static_cast<std::size_t>(_height - 1 - y) * row,
                        _pixels.data() + static_cast<std::size_t>(y) * row, row);
        if (_channels == 1)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         flipped.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         flipped.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        _dirty = false;
    }
}

} // namespace engine
