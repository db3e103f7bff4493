/*
 * Lays out UTF-8 text into positioned glyph quads and feeds them to the canvas mesh. LayOut splits
 * the text at newlines, wraps it, trims it into `_shown`, then places glyphs line by line from
 * `_shown`, so sizes and caret positions match what is drawn. The result is cached for one
 * rectangle: the measuring calls and Populate lay out again only when the text settings or the
 * rectangle have changed. Font measures are in ems and are multiplied by `_size` to get canvas
 * units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Assign.h"
#include "engine/ui/CanvasMesh.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text(GameObject& owner) : Graphic(owner), _font(Font::Default(true)) {
    raycastTarget = false;
}

void Text::Changed() {
    // For changes that can move glyphs. Colours, outline and underlay only need new vertices, so
    // their setters skip this and keep the quads.
    _layoutDirty = true;
    SetVerticesDirty();
}

void Text::SetText(std::string_view utf8) {
    if (utf8 == _text) return;
    _text.assign(utf8);
    Changed();
}
void Text::SetFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    Changed();
}
void Text::SetFontSize(float size) {
    size = std::max(0.0f, size);
    if (ui::Assign(_size, size)) Changed();
}
void Text::SetAlignment(TextAlignment a) {
    if (ui::Assign(_align, a)) Changed();
}
void Text::SetVerticalAlignment(VerticalAlignment a) {
    if (ui::Assign(_valign, a)) Changed();
}
void Text::SetOverflow(TextOverflow o) {
    if (ui::Assign(_overflow, o)) Changed();
}
void Text::SetWrap(bool wrap) {
    if (ui::Assign(_wrap, wrap)) Changed();
}
void Text::SetOutlineColor(Color c) {
    if (ui::Assign(_outlineColor, c)) SetVerticesDirty();
}
void Text::SetOutlineWidth(float w) {
    w = std::clamp(w, 0.0f, 0.45f);
    if (ui::Assign(_outlineWidth, w)) SetVerticesDirty();
}
void Text::SetUnderlayColor(Color c) {
    if (ui::Assign(_underlayColor, c)) SetVerticesDirty();
}
void Text::SetUnderlayOffset(Vector2 offset) {
    if (ui::Assign(_underlayOffset, offset)) SetVerticesDirty();
}
void Text::SetUnderlayShape(float dilate, float softness) {
    _underlayDilate = std::clamp(dilate, 0.0f, 0.45f);
    _underlaySoftness = std::clamp(softness, 0.0f, 0.45f);
    SetVerticesDirty();
}

const std::string& Text::displayedText() {
    EnsureLayout();
    return _shown;
}

float Text::preferredWidth() {
    EnsureLayout();
    return _widest;
}

float Text::preferredHeight() {
    EnsureLayout();
    return _height;
}

Vector2 Text::CaretLocal(std::size_t index) {
    EnsureLayout();
    std::string_view first(_shown);
    // With no newline, find gives npos and the whole string is kept.
    first = first.substr(0, first.find('\n'));
    float x = _firstLineX;
    // The index counts bytes of the shown line, after any ellipsis; one past its end puts the
    // caret at the end.
    if (_font) x += _font->MeasureWidth(first.substr(0, std::min(index, first.size()))) * _size;
    return {x, _lineCentre};
}

void Text::EnsureLayout() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Comparing the rectangle catches a resize, which goes through no setter here.
    if (_layoutDirty || r != _laidOutFor) LayOut(r);
}

void Text::AppendLine(std::string_view line, float maxWidth, bool forceEllipsis) {
    Font& f = *_font;
    if (!forceEllipsis &&
        (_overflow != TextOverflow::Ellipsis || f.MeasureWidth(line) * _size <= maxWidth + 1e-3f)) {
        _shown.append(line);
        return;
    }
    // The longest run of whole code points that still leaves room for the ellipsis.
    const float limit = _size > 0 ? maxWidth / _size : 0;
    // In ems, like the limit: a width of 300 at size 48 is 6.25, and dots of 0.75 leave 5.5 for
    // the text.
    const float dots = f.MeasureWidth(Ellipsis);
    float pen = 0;
    char32_t prev = 0;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < line.size();) {
        char32_t cp = NextCodepoint(line, i);
        float next = pen + (prev ? f.Kerning(prev, cp) : 0) + f.Advance(cp);
        // Counts the kerning between this character and the first dot too. If not even the first
        // character fits, the line is just the dots.
        if (next + f.Kerning(cp, '.') + dots > limit) break;
        pen = next;
        prev = cp;
        // `i` is already past the whole code point, so the cut never splits a UTF-8 sequence.
        keep = i;
    }
    // "word..." reads better than "word ...".
    while (keep > 0 && line[keep - 1] == ' ') --keep;
    _shown.append(line.substr(0, keep));
    _shown.append(Ellipsis);
}

// Greedy line breaking: fills a line until a character no longer fits, then goes back to the last
// run of spaces. With every character 1 em wide and a limit of 4, "aa bb" overflows at the last b,
// gives "aa" and carries "bb" over.
void Text::Wrap(std::string_view paragraph, float maxWidth) {
    Font& f = *_font;
    // The small margin keeps rounding from breaking a line that fits exactly.
    const float limit = (_size > 0 ? maxWidth / _size : 0) + 1e-4f;
    auto line = [&](std::size_t from, std::size_t to) {
        while (to > from && paragraph[to - 1] == ' ') --to;
        _lines.push_back(paragraph.substr(from, to - from));
    };
    std::size_t start = 0;
    std::size_t spaceAt = std::string_view::npos; // the last run of spaces on this line: where it may end
    std::size_t afterSpace = 0;                   // and where the next line then starts
    float pen = 0;
    char32_t prev = 0;
    for (std::size_t i = 0; i < paragraph.size();) {
        const std::size_t at = i;
        const char32_t cp = NextCodepoint(paragraph, i);
        const float advance = (prev ? f.Kerning(prev, cp) : 0) + f.Advance(cp);
        prev = cp;
        if (cp == ' ') {
            // Spaces hang past the edge: they never push a line over.
            if (at == 0 || paragraph[at - 1] != ' ') spaceAt = at;
            afterSpace = i;
            pen += advance;
            continue;
        }
        // The first character of a line is taken however wide it is, so even a zero width moves
        // forward.
        if (pen + advance <= limit || at == start) {
            pen += advance;
            continue;
        }
        const bool atSpace = spaceAt != std::string_view::npos && spaceAt > start;
        if (atSpace) {
            line(start, spaceAt);
            start = afterSpace;
            // Measures the part of the word already read, this character included, as the start of
            // the new line.
            pen = f.MeasureWidth(paragraph.substr(start, i - start));
        }
        if (!atSpace || pen > limit) {
            // One word wider than the line: it breaks between code points.
            if (at > start) line(start, at);
            // This character opens the new line, so its advance counts without kerning to the one
            // before.
            start = at;
            pen = f.Advance(cp);
        }
        // The remembered spaces lie before the new start and can't end this line.
        spaceAt = std::string_view::npos;
    }
    // An empty paragraph still adds one empty line, so blank lines keep their height.
    line(start, paragraph.size());
}

void Text::LayOut(const Rect& rect) {
    _laidOutFor = rect;
    _layoutDirty = false;
    _quads.clear();
    _shown.clear();
    _widest = _height = 0;
    if (!_font) {
        // With no font the text is reported untrimmed, with no quads and zero sizes.
        _shown = _text;
        return;
    }
    Font& f = *_font;
    const float s = _size;
    const float lineHeight = f.lineHeight() * s;
    _lines.clear();
    std::string_view all(_text);
    for (std::size_t start = 0;;) {
        std::size_t end = all.find('\n', start);
        std::string_view paragraph =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (_wrap)
            Wrap(paragraph, rect.width);
        else
            _lines.push_back(paragraph);
        // Checked after adding the line, so empty text makes one line and a trailing newline adds
        // an empty one.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::size_t kept = _lines.size();
    if (_wrap && _overflow == TextOverflow::Ellipsis && lineHeight > 0) {
        // A height of 100 with lines of 40 fits 2. At least one line is kept however low the
        // rectangle is, and the margin absorbs rounding.
        auto fit = static_cast<std::size_t>(std::max(1.0f, std::floor(rect.height / lineHeight + 1e-3f)));
        kept = std::min(kept, fit);
    }
    for (std::size_t k = 0; k < kept; ++k) {
        if (k > 0) _shown.push_back('\n');
        // Dots are forced only on the last kept line, and only when lines after it were dropped.
        // The newlines put in here also mark the wraps for the placing loop below.
        AppendLine(_lines[k], rect.width, k + 1 == kept && kept < _lines.size());
    }
    _lines.clear(); // views into _text: not kept past this call

    const float cap = f.GetGlyph('H').y1 * s;
    const float lines = static_cast<float>(kept);
    _height = lines * lineHeight;
    float y = 0;
    switch (_valign) {
    case VerticalAlignment::Top:
        y = rect.yMax() - f.ascent() * s;
        break;
    case VerticalAlignment::Bottom:
        y = rect.yMin() - f.descent() * s + (lines - 1) * lineHeight;
        break;
    case VerticalAlignment::Middle:
        // Capitals centred: what the eye reads as the middle of a label.
        y = rect.center().y + (cap + (lines - 1) * lineHeight) * 0.5f - cap;
        break;
    }
    _firstBaseline = y;
    _lineCentre = y + cap * 0.5f;

    std::string_view shown(_shown);
    for (std::size_t start = 0, lineIndex = 0;; ++lineIndex) {
        std::size_t end = shown.find('\n', start);
        std::string_view line =
            shown.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Measured after trimming, so a line is aligned with its dots included.
        float width = f.MeasureWidth(line) * s;
        _widest = std::max(_widest, width);
        float x = _align == TextAlignment::Left     ? rect.xMin()
                  : _align == TextAlignment::Center ? rect.center().x - width * 0.5f
                                                    : rect.xMax() - width;
        if (lineIndex == 0) _firstLineX = x;
        char32_t prev = 0;
        for (std::size_t i = 0; i < line.size();) {
            char32_t cp = NextCodepoint(line, i);
            if (prev) x += f.Kerning(prev, cp) * s;
            // A glyph that isn't visible adds no quad but still moves the pen on.
            const Font::Glyph& g = f.GetGlyph(cp);
            if (g.visible)
                _quads.push_back({{x + g.x0 * s, y + g.y0 * s, (g.x1 - g.x0) * s, (g.y1 - g.y0) * s},
                                  {g.u0, g.v0, g.u1, g.v1}});
            x += g.advance * s;
            prev = cp;
        }
        y -= lineHeight;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void Text::Populate(CanvasMesh& mesh, const Rect& rect, Color color) {
    // The canvas passes the rectangle to draw in, which may differ from the one last measured.
    if (_layoutDirty || rect != _laidOutFor) LayOut(rect);
    if (!_font || _quads.empty() || color.a <= 0) return;
    Font& f = *_font;
    if (_underlayColor.a > 0) {
        Color u = _underlayColor;
        // Scaled by the text's own alpha, so the underlay and the outline below fade along with
        // it.
        u.a *= color.a;
        // All underlays are added before the first face, so one letter's underlay doesn't come
        // after its neighbour's face.
        for (const GlyphQuad& q : _quads) {
            Rect shifted = q.quad;
            shifted.x += _underlayOffset.x;
            shifted.y += _underlayOffset.y;
            mesh.AddGlyph(shifted, q.uv, u, u, _underlayDilate, _underlaySoftness, f);
        }
    }
    Color outline = _outlineColor;
    outline.a *= color.a;
    for (const GlyphQuad& q : _quads) mesh.AddGlyph(q.quad, q.uv, color, outline, _outlineWidth, 0, f);
}

} // namespace engine
