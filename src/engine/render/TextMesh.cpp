/*
 * Keeps a text label as a mesh that is rebuilt lazily: the setters only mark it dirty, and the
 * next mesh() call lays the glyphs out again in the same Mesh object. Enabling and disabling move
 * the label in and out of the live registry.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

TextMesh::TextMesh(GameObject& owner) : Component(owner), _font(Font::Default(true)) {
    _mesh = std::make_shared<Mesh>("Text");
    _material = Material::Create(ShaderKind::Text, {}, "Text");
}

TextMesh::~TextMesh() {
    render::Live().texts.Remove(this);
}

void TextMesh::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    _dirty = true;
}

void TextMesh::SetCharacterSize(float size) {
    _size = size;
    _dirty = true;
}

void TextMesh::SetAlignment(TextAlignment a) {
    _align = a;
    _dirty = true;
}

const std::shared_ptr<Mesh>& TextMesh::mesh() {
    if (!_dirty) return _mesh;
    _dirty = false;
    Mesh& m = *_mesh;
    m.positions.clear();
    m.normals.clear();
    m.colors.clear();
    m.uvs.clear();
    m.indices.clear();
    // Without a font the mesh stays empty.
    if (_font) {
        _font->AppendText(m, _text, _size, Color{1, 1, 1, 1}, _align);
        // Centre the block on the object: half the cap height (0.73 em in DejaVu) above the first baseline.
        int lines = 1;
        for (char c : _text) lines += c == '\n';
        // One line at size 0.5 moves down by 0.73 * 0.5 * 0.5 = 0.1825; each further line moves
        // the block up by half a line height.
        float shift = (static_cast<float>(lines - 1) * _font->lineHeight() - 0.73f) * 0.5f * _size;
        for (Vector3& p : m.positions) p.y += shift;
        // This also writes to a shared material, so labels sharing one need the same font.
        _material->mainTexture = _font->atlas();
    }
    m.MarkChanged();
    return _mesh;
}

void TextMesh::OnEnable() {
    render::Live().texts.Add(this);
}
void TextMesh::OnDisable() {
    render::Live().texts.Remove(this);
}

} // namespace engine
