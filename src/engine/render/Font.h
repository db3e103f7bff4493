#pragma once
// Fonts as signed-distance glyph atlases, baked on demand from a TrueType file (stb_truetype).
// One atlas serves every size: the shader sharpens the edge at any scale, and outline colour and
// width are shader parameters. The UI builds its text from the same glyphs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

enum class TextAlignment : std::uint8_t { Left, Center, Right };

class Font {
public:
    // Metrics are in ems (1 = the font size); y grows up from the baseline.
    struct Glyph {
        float advance = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the quad around the baseline pen position
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // its atlas rectangle
        bool visible = false;                 // spaces have an advance and no quad
    };

    // Nullptr with `error` set when the file cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
    // DejaVu Sans (or its bold face) from the system's fonts, loaded once; nullptr when missing.
    static std::shared_ptr<Font> Default(bool bold = false);
    ~Font();

    const Glyph& GetGlyph(char32_t codepoint);
    // A glyph's advance alone, as GetGlyph(codepoint).advance, from the font's metrics: measuring a
    // text bakes none of its glyphs into the atlas (drawing it does).
    float Advance(char32_t codepoint);
    std::size_t BakedGlyphs() const { return _glyphs.size(); }
    float Kerning(char32_t a, char32_t b) const;
    float ascent() const { return _ascent; }
    float descent() const { return _descent; } // negative
    float lineHeight() const { return _ascent - _descent + _lineGap; }
    // Width of one line of UTF-8 text in ems.
    float MeasureWidth(std::string_view utf8);
    // How far the atlas's distance field reaches past a glyph's edge, in ems.
    float distanceRange() const;

    // Appends quads for UTF-8 text (lines split at '\n') to `mesh`, `size` world units per em, the
    // first line's baseline at y = 0 and the block aligned on x = 0; faces -Z like Mesh::Quad.
    void AppendText(Mesh& mesh, std::string_view utf8, float size, Color color, TextAlignment align);

    const std::shared_ptr<Texture>& atlas();

private:
    Font() = default;
    bool Bake(char32_t codepoint, Glyph& g);
    // The font's glyph for a codepoint; -1 when it has none (GetGlyph then shows the replacement).
    int GlyphIndex(char32_t codepoint) const;
    float GlyphAdvance(int glyph) const; // in ems
    std::vector<unsigned char> _file;
    struct Info;
    std::unique_ptr<Info> _info;
    float _scale = 0; // font units to atlas pixels
    float _ascent = 0, _descent = 0, _lineGap = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<char32_t, float> _advances; // measured before being baked
    std::vector<std::uint8_t> _pixels;
    std::shared_ptr<Texture> _texture;
    bool _dirty = true;
    int _penX = 1, _penY = 1, _rowHeight = 0;
};

// Decodes one UTF-8 codepoint at `i` and advances it; bad bytes give U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i);

} // namespace engine
