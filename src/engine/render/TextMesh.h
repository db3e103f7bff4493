#pragma once
// Text in the world (name plates over vehicles): signed-distance glyphs on a quad per character,
// centred on the object and, by default, turned to face the camera. Drawn in the transparent pass.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class TextMesh : public Component {
public:
    explicit TextMesh(GameObject& owner);
    ~TextMesh() override;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    void SetFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& font() const { return _font; }
    // World units per em.
    void SetCharacterSize(float size);
    float characterSize() const { return _size; }
    void SetAlignment(TextAlignment a);

    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 0.85f};
    float outlineWidth = 0.18f; // of the glyph's distance range, 0..0.45
    bool billboard = true;      // face the camera; otherwise the text faces along the object's -Z

    // The glyph quads, rebuilt when text, font, size or alignment change; centred vertically.
    const std::shared_ptr<Mesh>& mesh();
    // Shared text material; _Color and _Alpha of its property block apply.
    const std::shared_ptr<Material>& material() const { return _material; }
    // Labels of one font and colour may share one material (outline and underlay colours).
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        if (material) _material = std::move(material);
    }
    MaterialPropertyBlock propertyBlock;

    void OnEnable() override;
    void OnDisable() override;
    int registrySlot = -1; // internal

private:
    std::string _text;
    std::shared_ptr<Font> _font;
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    float _size = 0.5f;
    TextAlignment _align = TextAlignment::Center;
    bool _dirty = true;
};

} // namespace engine
