#pragma once
// A label in signed-distance glyphs (the render module's Font): UTF-8 lines split at '\n', aligned in
// its rectangle, with an outline and an underlay (a soft, offset copy under the glyphs) whose colours
// are plain parameters. A line wider than the rectangle ends in "..." when overflow is Ellipsis.
// With wrap on, lines break at spaces to stay inside the rectangle's width (a word wider than the
// rectangle breaks between code points), and when the lines outgrow its height the last one that
// fits ends in "..." (Ellipsis) or the rest goes on below (Overflow).
//
// Texts take no presses by default (raycastTarget false): a label over the field must not stop the
// finger. A label on a button passes its presses to the button either way.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };
enum class TextOverflow : std::uint8_t { Overflow, Ellipsis };

class Text : public Graphic {
public:
    static constexpr std::string_view Ellipsis = "...";

    explicit Text(GameObject& owner);

    const std::string& text() const { return _text; }
    void SetText(std::string_view utf8);
    const std::shared_ptr<Font>& font() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    // Canvas units per em.
    float fontSize() const { return _size; }
    void SetFontSize(float size);
    TextAlignment alignment() const { return _align; }
    void SetAlignment(TextAlignment a);
    VerticalAlignment verticalAlignment() const { return _valign; }
    void SetVerticalAlignment(VerticalAlignment a);
    TextOverflow overflow() const { return _overflow; }
    void SetOverflow(TextOverflow o);
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap);

    Color outlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color c);
    // Of the glyph's distance range, 0..0.45 (about 0.2 reads well); 0: none.
    float outlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float w);
    Color underlayColor() const { return _underlayColor; }
    void SetUnderlayColor(Color c); // alpha 0: none
    // Canvas units; y up.
    void SetUnderlayOffset(Vector2 offset);
    // How far the underlay spreads past the glyph edge and how soft its edge is, 0..0.45 each.
    void SetUnderlayShape(float dilate, float softness);

    // What is drawn: the text after ellipsis.
    const std::string& displayedText();
    // Width of the widest line as laid out (after ellipsis), canvas units.
    float preferredWidth();
    // Height of the lines as laid out (after wrapping and ellipsis), canvas units.
    float preferredHeight();
    // Where a caret before byte `index` of the first line stands, in local space (x, line centre y).
    Vector2 CaretLocal(std::size_t index);

    void Populate(CanvasMesh& mesh, const Rect& rect, Color color) override;

private:
    struct GlyphQuad {
        Rect quad;
        Vector4 uv;
    };
    void Changed();
    void EnsureLayout();
    void LayOut(const Rect& rect);
    void AppendLine(std::string_view line, float maxWidth, bool forceEllipsis);
    void Wrap(std::string_view paragraph, float maxWidth);
    float PenWidth(std::string_view line) const;

    std::string _text;
    std::string _shown;
    std::shared_ptr<Font> _font;
    float _size = 48;
    TextAlignment _align = TextAlignment::Center;
    VerticalAlignment _valign = VerticalAlignment::Middle;
    TextOverflow _overflow = TextOverflow::Ellipsis;
    bool _wrap = false;
    Color _outlineColor{0, 0, 0, 1};
    float _outlineWidth = 0;
    Color _underlayColor{0, 0, 0, 0};
    Vector2 _underlayOffset{0, -4};
    float _underlayDilate = 0.1f, _underlaySoftness = 0.15f;

    std::vector<GlyphQuad> _quads;
    std::vector<std::string_view> _lines; // into _text, while laying out
    Rect _laidOutFor{};
    bool _layoutDirty = true;
    float _firstBaseline = 0, _firstLineX = 0, _lineCentre = 0, _widest = 0, _height = 0;
};

} // namespace engine
