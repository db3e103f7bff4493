/*
 * Decodes UTF-8, measures text and turns it into one textured quad per visible glyph. Drawing runs
 * through AppendText, which asks GetGlyph for each codepoint; a miss goes to Bake, which packs the
 * glyph's distance field into _pixels and sets _dirty. Measuring goes through Advance and leaves
 * the atlas untouched. atlas() uploads _pixels only while _dirty is set, so call it after
 * AppendText to get a texture that holds the newly baked glyphs.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/render/Mesh.h"

// Static, so another module that also builds stb_truetype links without clashes.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {
constexpr int kAtlasSize = 1024;
constexpr float kBakeEm = 48;  // atlas pixels per em
constexpr int kPadding = 6;    // pixels of distance field around each glyph
constexpr float kOnEdge = 128; // the field's value on the outline
// Field steps per atlas pixel: 128 / 6 is about 21.3, so the value falls from 128 on the outline
// to 0 six pixels outside it, just where the padding ends.
constexpr float kDistScale = kOnEdge / kPadding;
} // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

// The caller must pass i < s.size(), since the first byte is read unchecked. Each call moves i by
// at least one byte, so a loop over a string ends even on bad input.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Font:: cannot read " + path;
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    // stb_truetype keeps a pointer into these bytes instead of a copy, so _file must stay
    // unchanged for as long as _info is used.
    f->_file.assign(std::istreambuf_iterator<char>(in), {});
    f->_info = std::make_unique<Info>();
    if (f->_file.empty() ||
        !stbtt_InitFont(&f->_info->font, f->_file.data(), stbtt_GetFontOffsetForIndex(f->_file.data(), 0))) {
        error = "Font:: " + path + " is not a TrueType font";
        return nullptr;
    }
    f->_scale = stbtt_ScaleForMappingEmToPixels(&f->_info->font, kBakeEm);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&f->_info->font, &ascent, &descent, &gap);
    // _scale is 48 / units per em, so this is 1 / units per em: in a font of 2048 units per em, an
    // ascent of 1536 becomes 0.75.
    float toEm = f->_scale / kBakeEm;
    f->_ascent = static_cast<float>(ascent) * toEm;
    f->_descent = static_cast<float>(descent) * toEm;
    f->_lineGap = static_cast<float>(gap) * toEm;
    f->_pixels.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    f->_texture = Texture::FromPixels(1, 1, nullptr);
    return f;
}

std::shared_ptr<Font> Font::Default(bool bold) {
    static std::mutex lock;
    static std::shared_ptr<Font> fonts[2];
    static bool tried[2] = {false, false};
    std::lock_guard<std::mutex> guard(lock);
    int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a missing file is tried once and later calls return nullptr
        // without touching the disk.
        tried[i] = true;
        std::string error;
        fonts[i] = Load(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                             : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        error);
    }
    return fonts[i];
}

// Defined here because Info is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
Font::~Font() = default;

float Font::distanceRange() const {
    return static_cast<float>(kPadding) / kBakeEm;
}

bool Font::Bake(char32_t cp, Glyph& g) {
    stbtt_fontinfo& font = _info->font;
    const int glyph = GlyphIndex(cp);
    if (glyph < 0) return false;
    // Set before the early returns, so a space or a glyph that finds no room still moves the pen.
    g.advance = GlyphAdvance(glyph);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&font, _scale, glyph, kPadding, static_cast<unsigned char>(kOnEdge), kDistScale, &w,
                          &h, &xoff, &yoff);
    if (!sdf) return true; // a space: advance only
    // Glyphs fill rows from left to right with one empty pixel between them. A new row starts
    // below the tallest glyph of the row before, which _rowHeight tracks.
    if (_penX + w + 1 > kAtlasSize) {
        _penX = 1;
        _penY += _rowHeight + 1;
        _rowHeight = 0;
    }
    if (_penY + h + 1 > kAtlasSize) {
        stbtt_FreeSDF(sdf, nullptr);
        return true; // atlas full: the glyph keeps its advance and draws nothing
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(
            &_pixels[static_cast<std::size_t>(_penY + y) * kAtlasSize + static_cast<std::size_t>(_penX)],
            sdf + static_cast<std::ptrdiff_t>(y) * w, static_cast<std::size_t>(w));
    stbtt_FreeSDF(sdf, nullptr);
    g.visible = true;
    // stb_truetype measures yoff downwards from the baseline, hence the minus signs: yoff = -40
    // and h = 46 give y1 = 40 / 48 and y0 = -6 / 48, here the padding below the baseline.
    g.x0 = static_cast<float>(xoff) / kBakeEm;
    g.x1 = static_cast<float>(xoff + w) / kBakeEm;
    g.y1 = static_cast<float>(-yoff) / kBakeEm;
    g.y0 = static_cast<float>(-yoff - h) / kBakeEm;
    float inv = 1.0f / kAtlasSize;
    g.u0 = static_cast<float>(_penX) * inv;
    g.u1 = static_cast<float>(_penX + w) * inv;
    g.v1 = 1.0f - static_cast<float>(_penY) * inv;
    g.v0 = 1.0f - static_cast<float>(_penY + h) * inv;
    _penX += w + 1;
    _rowHeight = std::max(_rowHeight, h);
    _dirty = true;
    return true;
}

// Each codepoint is baked at most once, since the result is cached even when it is invisible or
// borrowed from the replacement. Returned references survive later insertions, because
// unordered_map does not move its elements.
const Font::Glyph& Font::GetGlyph(char32_t cp) {
    if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
    Glyph g;
    if (!Bake(cp, g)) {
        // Missing from the font: show the replacement glyph's box.
        const Glyph& replacement = cp == 0xFFFD ? g : GetGlyph(0xFFFD);
        return _glyphs.emplace(cp, replacement).first->second;
    }
    return _glyphs.emplace(cp, g).first->second;
}

int Font::GlyphIndex(char32_t cp) const {
    const int glyph = stbtt_FindGlyphIndex(&_info->font, static_cast<int>(cp));
    return glyph == 0 && cp != 0xFFFD ? -1 : glyph; // the replacement character falls back to glyph 0
}

float Font::GlyphAdvance(int glyph) const {
    int advance, lsb;
    stbtt_GetGlyphHMetrics(&_info->font, glyph, &advance, &lsb);
    const float toEm = _scale / kBakeEm;
    return static_cast<float>(advance) * toEm;
}

// As GetGlyph(cp).advance, missing glyphs standing in as the replacement's, without the distance field.
float Font::Advance(char32_t cp) {
    if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second.advance;
    if (auto it = _advances.find(cp); it != _advances.end()) return it->second;
    const int glyph = GlyphIndex(cp);
    // The recursion is one level deep: GlyphIndex never returns -1 for U+FFFD.
    const float advance = glyph < 0 ? Advance(0xFFFD) : GlyphAdvance(glyph);
    _advances.emplace(cp, advance);
    return advance;
}

float Font::Kerning(char32_t a, char32_t b) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&_info->font, static_cast<int>(a), static_cast<int>(b))) *
           _scale / kBakeEm;
}

float Font::MeasureWidth(std::string_view s) {
    float w = 0, best = 0;
    char32_t prev = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = NextCodepoint(s, i);
        if (cp == '\n') {
            best = std::max(best, w);
            w = 0;
            // 0 stands for no previous character, so no kerning is applied across a line break.
            prev = 0;
            continue;
        }
        if (prev) w += Kerning(prev, cp);
        w += Advance(cp);
        prev = cp;
    }
    return std::max(best, w);
}

void Font::AppendText(Mesh& mesh, std::string_view s, float size, Color color, TextAlignment align) {
    float y = 0;
    std::size_t lineStart = 0;
    while (lineStart <= s.size()) {
        std::size_t end = s.find('\n', lineStart);
        if (end == std::string_view::npos) end = s.size();
        std::string_view line = s.substr(lineStart, end - lineStart);
        // Measured before layout, because centred and right-aligned lines need their full width to
        // find the start: a width of 2 starts at -1 or -2.
        float width = MeasureWidth(line);
        float x = align == TextAlignment::Left ? 0 : align == TextAlignment::Center ? -width * 0.5f : -width;
        char32_t prev = 0;
        for (std::size_t i = 0; i < line.size();) {
            char32_t cp = NextCodepoint(line, i);
            if (prev) x += Kerning(prev, cp);
            const Glyph& g = GetGlyph(cp);
            if (g.visible) {
                auto base = static_cast<std::uint32_t>(mesh.positions.size());
                mesh.positions.push_back({(x + g.x0) * size, (y + g.y0) * size, 0});
                mesh.positions.push_back({(x + g.x0) * size, (y + g.y1) * size, 0});
                mesh.positions.push_back({(x + g.x1) * size, (y + g.y1) * size, 0});
                mesh.positions.push_back({(x + g.x1) * size, (y + g.y0) * size, 0});
                mesh.uvs.push_back({g.u0, g.v0});
                mesh.uvs.push_back({g.u0, g.v1});
                mesh.uvs.push_back({g.u1, g.v1});
                mesh.uvs.push_back({g.u1, g.v0});
                for (int k = 0; k < 4; ++k) {
                    mesh.colors.push_back(color);
                    mesh.normals.push_back({0, 0, -1});
                }
                for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
            }
            x += g.advance;
            prev = cp;
        }
        y -= lineHeight();
        if (end == s.size()) break;
        lineStart = end + 1;
    }
}

const std::shared_ptr<Texture>& Font::atlas() {
    if (_dirty) {
        _texture->SetPixels(kAtlasSize, kAtlasSize, _pixels.data(), 1);
        _dirty = false;
    }
    return _texture;
}

} // namespace engine
