#pragma once
// The building blocks the screens are laid out from, in one look: bright rounded panels with a soft
// drop shadow, chunky buttons with a darker lip, bold labels outlined so they read over the field.
// Sizes are reference pixels of the 1080 x 1920 canvas.
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class UIImage;
} // namespace engine

namespace game::kit {

// "#RRGGBB" or "#RRGGBBAA" written as a number: 0xRRGGBB with the alpha apart.
engine::Color Rgb(unsigned rgb, float alpha = 1);

// A rectangle pinned at `anchor` of its parent, `size` large, its pivot at `anchor` too.
engine::RectTransform& Box(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                           engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position = {0, 0});
// The same with a pivot of its own.
engine::RectTransform& Box(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                           engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 size,
                           engine::Vector2 position);
// A rectangle over the whole parent.
engine::RectTransform& Fill(engine::Scene& scene, const char* name, engine::RectTransform& parent);
// A full-screen tint; `blocks` says whether it stops presses reaching what lies under it.
engine::UIImage& Dim(engine::Scene& scene, engine::RectTransform& parent, float alpha, bool blocks);

engine::UIImage& Image(engine::RectTransform& rect, engine::Color color, float cornerRadius = 0);
// A rounded panel on a drop shadow; content goes under the returned face.
engine::RectTransform& Panel(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                             engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position,
                             engine::Color color, float radius);

// A bold label with an outline; `key` is a localisation key (empty: the text is set by code).
engine::Text& Label(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                    engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position,
                    std::string_view key, float fontSize, engine::Color color,
                    engine::Color outline = {0.08f, 0.12f, 0.22f, 1}, float outlineWidth = 0.22f);

// A big button: a face over a darker lip, a shine, and its localised caption.
engine::Button& BigButton(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                          engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position,
                          std::string_view key, engine::Color face, engine::Color lip, float fontSize = 76);

} // namespace game::kit
