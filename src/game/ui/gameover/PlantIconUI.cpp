/*
 * Turns a plant kind into a small drawing made of reusable UI images. SetPlant looks up a recipe
 * by the kind's id or icon path, then walks its parts and the authored images side by side, giving
 * each image its place, turn, shape and colour. Positions and sizes are fractions of the icon, so
 * one recipe serves icons of different sizes, and colours come from the plant itself. Images the
 * recipe does not need are hidden, which lets the same component be set again for another kind.
 */
#include "game/ui/gameover/PlantIconUI.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/records/PlantData.h"

namespace game {
namespace {

// A role rather than a fixed colour: PaintOf resolves it against the plant, so recipes need no
// colours of their own.
enum class Paint { Main, Accent, Dark, Shine };
enum class Form { Round, Bar, Ring };

// One shape of an icon, in icon units: the centre from the icon's centre (y up), the size, and a turn.
struct Part {
    Form form;
    Paint paint;
    // The icon's side is 1: an x or y of 0 is the middle, and the edges lie 0.5 away.
    float x, y, w, h;
    float turn = 0;
};

// The initializer_list owns nothing, it only refers to its parts. They live as long as the recipe
// because the recipes are namespace-scope constants filled in directly; building one through a
// constructor or at run time could leave the list dangling.
struct Recipe {
    std::string_view id;
    std::initializer_list<Part> parts;
};

// Drawn back to front.
const Recipe kRecipes[] = {
    {"wheat",
     {{Form::Bar, Paint::Dark, 0, -0.12f, 0.07f, 0.72f},
      {Form::Bar, Paint::Main, 0, 0.36f, 0.16f, 0.3f},
      {Form::Bar, Paint::Main, -0.11f, 0.18f, 0.15f, 0.28f, 30},
      {Form::Bar, Paint::Main, 0.11f, 0.18f, 0.15f, 0.28f, -30},
      {Form::Bar, Paint::Main, -0.11f, -0.02f, 0.15f, 0.28f, 30},
      {Form::Bar, Paint::Main, 0.11f, -0.02f, 0.15f, 0.28f, -30},
      {Form::Bar, Paint::Accent, -0.1f, -0.2f, 0.13f, 0.24f, 35},
      {Form::Bar, Paint::Accent, 0.1f, -0.2f, 0.13f, 0.24f, -35}}},
    {"carrot",
     {{Form::Bar, Paint::Accent, -0.02f, 0.3f, 0.09f, 0.36f, 28},
      {Form::Bar, Paint::Accent, 0.1f, 0.32f, 0.09f, 0.38f, 0},
      {Form::Bar, Paint::Accent, 0.2f, 0.28f, 0.09f, 0.34f, -28},
      {Form::Bar, Paint::Main, -0.04f, -0.1f, 0.3f, 0.72f, -24},
      {Form::Bar, Paint::Dark, -0.06f, -0.06f, 0.16f, 0.04f, -24},
      {Form::Bar, Paint::Dark, -0.12f, -0.22f, 0.12f, 0.04f, -24},
      {Form::Bar, Paint::Shine, -0.02f, 0.02f, 0.06f, 0.3f, -24}}},
    {"corn",
     {{Form::Bar, Paint::Main, -0.16f, -0.12f, 0.2f, 0.62f, 24},
      {Form::Bar, Paint::Main, 0.16f, -0.12f, 0.2f, 0.62f, -24},
      {Form::Bar, Paint::Accent, 0, 0.06f, 0.32f, 0.8f},
      {Form::Bar, Paint::Main, -0.12f, -0.2f, 0.14f, 0.5f, 14},
      {Form::Bar, Paint::Main, 0.12f, -0.2f, 0.14f, 0.5f, -14},
      {Form::Bar, Paint::Shine, -0.06f, 0.16f, 0.06f, 0.36f}}},
    {"cotton",
     {{Form::Bar, Paint::Accent, 0, -0.3f, 0.1f, 0.34f},
      {Form::Round, Paint::Accent, 0, -0.1f, 0.5f, 0.5f},
      {Form::Round, Paint::Main, -0.17f, 0.02f, 0.38f, 0.38f},
      {Form::Round, Paint::Main, 0.17f, 0.02f, 0.38f, 0.38f},
      {Form::Round, Paint::Main, 0, 0.18f, 0.42f, 0.42f},
      {Form::Round, Paint::Main, 0, -0.06f, 0.36f, 0.36f}}},
    {"lavender",
     {{Form::Bar, Paint::Accent, 0, -0.18f, 0.08f, 0.62f},
      {Form::Bar, Paint::Accent, -0.1f, -0.3f, 0.08f, 0.28f, 35},
      {Form::Round, Paint::Main, 0, 0.4f, 0.16f, 0.16f},
      {Form::Round, Paint::Main, -0.06f, 0.27f, 0.2f, 0.2f},
      {Form::Round, Paint::Main, 0.06f, 0.15f, 0.22f, 0.22f},
      {Form::Round, Paint::Main, -0.05f, 0.02f, 0.24f, 0.24f},
      {Form::Round, Paint::Dark, 0.06f, -0.06f, 0.18f, 0.18f}}},
    {"pumpkin",
     {{Form::Bar, Paint::Accent, 0.02f, 0.3f, 0.1f, 0.2f, -12},
      {Form::Bar, Paint::Accent, 0.16f, 0.3f, 0.22f, 0.1f, -20},
      {Form::Bar, Paint::Dark, -0.2f, -0.06f, 0.44f, 0.6f},
      {Form::Bar, Paint::Dark, 0.2f, -0.06f, 0.44f, 0.6f},
      {Form::Bar, Paint::Main, 0, -0.06f, 0.46f, 0.64f},
      {Form::Bar, Paint::Shine, -0.08f, 0.04f, 0.08f, 0.3f}}},
    {"tomato",
     {{Form::Round, Paint::Main, 0, -0.06f, 0.78f, 0.78f},
      {Form::Round, Paint::Shine, -0.17f, 0.06f, 0.16f, 0.16f},
      {Form::Bar, Paint::Accent, 0, 0.28f, 0.34f, 0.08f},
      {Form::Bar, Paint::Accent, 0, 0.28f, 0.34f, 0.08f, 60},
      {Form::Bar, Paint::Accent, 0, 0.28f, 0.34f, 0.08f, -60},
      {Form::Bar, Paint::Accent, 0, 0.38f, 0.07f, 0.18f}}},
    {"cabbage",
     {{Form::Round, Paint::Main, 0, 0, 0.86f, 0.86f},
      {Form::Ring, Paint::Dark, 0, 0, 0.62f, 0.62f},
      {Form::Round, Paint::Accent, 0, 0.02f, 0.44f, 0.44f},
      {Form::Bar, Paint::Main, 0, 0.02f, 0.05f, 0.36f},
      {Form::Round, Paint::Shine, -0.08f, 0.1f, 0.12f, 0.12f}}},
    {"sunflower",
     {{Form::Bar, Paint::Main, 0, 0, 0.2f, 0.86f},
      {Form::Bar, Paint::Main, 0, 0, 0.2f, 0.86f, 45},
      {Form::Bar, Paint::Main, 0, 0, 0.2f, 0.86f, 90},
      {Form::Bar, Paint::Main, 0, 0, 0.2f, 0.86f, -45},
      {Form::Round, Paint::Accent, 0, 0, 0.42f, 0.42f},
      {Form::Round, Paint::Shine, -0.06f, 0.06f, 0.1f, 0.1f}}},
};

// Any other kind: a round fruit with a leaf.
const Recipe kFallback = {"",
                          {{Form::Round, Paint::Main, 0, -0.06f, 0.74f, 0.74f},
                           {Form::Bar, Paint::Accent, 0.12f, 0.34f, 0.3f, 0.14f, 20},
                           {Form::Round, Paint::Shine, -0.16f, 0.06f, 0.14f, 0.14f}}};

// The first recipe to match by either test wins, so an icon path naming wheat beats the id
// "carrot", which stands later in the table. The slashes on both sides make the name a whole path
// segment: "plants/popcorn/icon" does not match "corn".
const Recipe& RecipeFor(const PlantData& plant) {
    // "plants/carrot/icon" names the carrot's recipe; so does the id "carrot".
    const std::string& icon = plant.UIIcon();
    for (const Recipe& r : kRecipes)
        if (r.id == plant.Id() || icon.find(std::string("/").append(r.id).append("/")) != std::string::npos)
            return r;
    return kFallback;
}

// The plant's own alpha is dropped for its colours, so those parts are opaque. Dark scales the
// main colour, taking a channel of 0.5 to 0.36; Shine is the same translucent white for every
// kind.
engine::Color PaintOf(Paint paint, const PlantData& plant) {
    const engine::Color main = plant.Color();
    switch (paint) {
    case Paint::Main:
        return {main.r, main.g, main.b, 1};
    case Paint::Accent:
        return {plant.AccentColor().r, plant.AccentColor().g, plant.AccentColor().b, 1};
    case Paint::Dark:
        return {main.r * 0.72f, main.g * 0.72f, main.b * 0.72f, 1};
    case Paint::Shine:
        return {1, 1, 1, 0.45f};
    }
    return main;
}

} // namespace

// Keeps the pointer without owning the plant, so it must outlive its use through Plant(). Colours
// are read here once; a later change to them needs another call.
void PlantIconUI::SetPlant(const PlantData* plant) {
    _plant = plant;
    const Recipe* recipe = plant ? &RecipeFor(*plant) : nullptr;
    std::size_t i = 0;
    if (recipe)
        for (const Part& part : recipe->parts) {
            // With fewer images than parts, the last parts of the recipe, which belong in front,
            // are left out.
            if (i >= parts.size()) break;
            // The index moves on even when the image is unset, so each later part keeps its own
            // image.
            engine::UIImage* image = parts[i++].Get();
            if (!image) continue;
            engine::RectTransform* rect = image->rectTransform();
            if (rect) {
                // The anchors span the part's box, shifted by 0.5 because they count from the
                // corner. The wheat's stalk, at (0, -0.12) and 0.07 by 0.72, runs from (0.465,
                // 0.02) to (0.535, 0.74).
                rect->SetAnchors({0.5f + part.x - part.w * 0.5f, 0.5f + part.y - part.h * 0.5f},
                                 {0.5f + part.x + part.w * 0.5f, 0.5f + part.y + part.h * 0.5f});
                // No extra size or offset, so the rectangle is exactly the anchored box and
                // follows the icon's size.
                rect->SetSizeDelta({0, 0});
                rect->SetAnchoredPosition({0, 0});
            }
            // Set even for a turn of 0, since the image may still hold the turn of the kind drawn
            // before.
            image->transform().SetLocalRotation(engine::math::Euler(0, 0, part.turn));
            // The shorter side in canvas units; half of it as radius rounds a bar's ends fully. At
            // size 120 the wheat's stalk is 8.4 wide with a radius of 4.2.
            const float side = std::min(part.w, part.h) * size;
            image->SetShape(part.form == Form::Round  ? engine::ImageShape::Circle
                            : part.form == Form::Ring ? engine::ImageShape::Ring
                                                      : engine::ImageShape::RoundedRectangle);
            image->SetCornerRadius(side * 0.5f);
            image->SetThickness(part.form == Form::Ring ? side * 0.08f : 0);
            // A part must not catch presses meant for what lies under the icon.
            image->raycastTarget = false;
            image->SetColor(PaintOf(part.paint, *plant));
            image->gameObject().SetActive(true);
        }
    // Carries on from the last image used: with eight images the sunflower's six parts leave two
    // to hide. Without a plant it starts at 0 and hides them all.
    for (; i < parts.size(); ++i)
        if (parts[i]) parts[i]->gameObject().SetActive(false);
}

} // namespace game
