/*
 * Builds the common pieces of a screen in layers. Box and Fill create a rect under a parent, Image
 * puts a graphic on an existing rect, and Dim, Panel, Label and BigButton combine these. Siblings
 * made later lie over earlier ones, so the order of creation inside a builder is part of its look.
 * No state is kept between calls; the scene holds what is made.
 */
#include "game/content/ScreenKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/ui/common/LocalizedText.h"

namespace game::kit {

// Takes red, green and blue from the low 24 bits, 0x1E2A44 giving 30, 42 and 68 out of 255. Higher
// bits are ignored, so opacity comes only from `alpha`.
engine::Color Rgb(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

engine::RectTransform& Box(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                           engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 size,
                           engine::Vector2 position) {
    engine::RectTransform& rect = engine::RectTransform::Create(scene, name, &parent);
    // Both anchors are the same point, so the size delta is the rect's actual size and does not
    // follow the parent's.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::RectTransform& Box(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                           engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
    // Using the anchor as pivot ties like to like: a box anchored at the bottom with offset 60 has
    // its lower edge 60 above the parent's.
    return Box(scene, name, parent, anchor, anchor, size, position);
}

engine::RectTransform& Fill(engine::Scene& scene, const char* name, engine::RectTransform& parent) {
    engine::RectTransform& rect = engine::RectTransform::Create(scene, name, &parent);
    rect.Stretch();
    return rect;
}

engine::UIImage& Dim(engine::Scene& scene, engine::RectTransform& parent, float alpha, bool blocks) {
    engine::UIImage& dim = Image(Fill(scene, "Dim", parent), Rgb(0x0B1630, alpha));
    dim.raycastTarget = blocks;
    return dim;
}

engine::UIImage& Image(engine::RectTransform& rect, engine::Color color, float cornerRadius) {
    auto& image = rect.gameObject().AddComponent<engine::UIImage>();
    image.SetColor(color);
    // A radius of 0 or less leaves the image's default shape alone.
    if (cornerRadius > 0) {
        image.SetShape(engine::ImageShape::RoundedRectangle);
        image.SetCornerRadius(cornerRadius);
    }
    return image;
}

engine::RectTransform& Panel(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                             engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position,
                             engine::Color color, float radius) {
    engine::RectTransform& holder = Box(scene, name, parent, anchor, size, position);
    engine::RectTransform& shadow = Fill(scene, "Shadow", holder);
    shadow.SetAnchoredPosition({0, -14});
    Image(shadow, Rgb(0x0B1630, 0.28f), radius);
    engine::RectTransform& face = Fill(scene, "Face", holder);
    Image(face, color, radius);
    // The face is returned, not the holder, so children lie over it. Moving the returned rect
    // would leave the shadow behind.
    return face;
}

engine::Text& Label(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                    engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position,
                    std::string_view key, float fontSize, engine::Color color, engine::Color outline,
                    float outlineWidth) {
    engine::RectTransform& rect = Box(scene, name, parent, anchor, size, position);
    auto& text = rect.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetOutlineColor(outline);
    text.SetOutlineWidth(outlineWidth);
    // The underlay borrows the outline's colour and is fully transparent when the outline width is
    // 0, so plain labels get neither.
    text.SetUnderlayColor({outline.r, outline.g, outline.b, outlineWidth > 0 ? 0.45f : 0});
    text.SetUnderlayOffset({0, -fontSize * 0.07f});
    // A label with an empty key gets no LocalizedText, leaving its content to the code that holds
    // the returned text.
    if (!key.empty()) rect.gameObject().AddComponent<LocalizedText>().SetKey(key);
    return text;
}

engine::Button& BigButton(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                          engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position,
                          std::string_view key, engine::Color face, engine::Color lip, float fontSize) {
    const float radius = size.y * 0.42f;
    engine::RectTransform& rect = Box(scene, name, parent, anchor, size, position);
    Image(rect, lip, radius);
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    engine::RectTransform& top = Fill(scene, "Face", rect);
    top.SetAnchorMin({0, 0});
    // The face is 14 shorter than the button and raised by 7, so their top edges meet and 14 of
    // the lip shows below.
    top.SetSizeDelta({0, -14});
    top.SetAnchoredPosition({0, 7});
    button.targetGraphic = &Image(top, face, radius);
    engine::RectTransform& shine =
        Box(scene, "Shine", top, {0.5f, 1}, {size.x - radius, size.y * 0.26f}, {0, -12});
    // The shine lies over the face, so it must not take presses meant for the button.
    Image(shine, {1, 1, 1, 0.22f}, size.y * 0.13f).raycastTarget = false;
    Label(scene, "Caption", top, {0.5f, 0.5f}, {size.x - 40, size.y}, {0, 4}, key, fontSize, {1, 1, 1, 1},
          {lip.r * 0.7f, lip.g * 0.7f, lip.b * 0.7f, 1}, 0.2f);
    return button;
}

} // namespace game::kit
