// The skin screen on the main menu's column: a title with a back button, the row of harvesters in a
// clipped strip over the dimmed field, round arrows on either side, and below them a bright card
// with the centred group's name, its boost and the select button. Every icon is drawn from shapes.
//
// Index: [shapes] [icons] [the row's cell] [the screen] [the open button]
#include "game/content/SkinScreenLayout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasModel.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/ScreenKit.h"
#include "game/content/SkinModels.h"
#include "game/field/TemplateRegistry.h"
#include "game/ui/skinscreen/BoostDescriptionPlate.h"
#include "game/ui/skinscreen/HarvesterCellView3D.h"
#include "game/ui/skinscreen/HarvesterPreview.h"
#include "game/ui/skinscreen/PreviewArrow.h"
#include "game/ui/skinscreen/SkinBtnInteractability.h"
#include "game/ui/skinscreen/SkinScreen.h"

namespace game {

using engine::Vector2;

namespace {
// Anchors are fractions of the parent's rectangle with y pointing up: kTop is the middle of the
// top edge, so a child anchored there needs a negative y to move down into the screen.
const Vector2 kTop{0.5f, 1}, kMiddle{0.5f, 0.5f}, kLeft{0, 0.5f}, kRight{1, 0.5f};
const engine::Color kInk = kit::Rgb(0x1E2A44);
const engine::Color kWhite{1, 1, 1, 1};
// The screen's own colour: arrows, the group's name, the boost badge.
const engine::Color kElements = kit::Rgb(0xFFB21E);
// The lip under the arrows stays in this colour: Arrow puts the button's face into the screen's
// `_setColorsTo`, never the lip behind it.
const engine::Color kElementsLip = kit::Rgb(0xD9860B);

// The row: cells 500 reference pixels apart, so the neighbours show at the column's edges with
// their lock badges; harvesters at 140 px a metre (a 3 m body is 420 px long). The preview's speeds
// are written for cells 5 units apart, so they scale with the spacing.
constexpr float kCellSpacing = 500;
constexpr float kPixelsPerMetre = 140;
// One preview unit is 500 / 5 = 100 pixels, so a snapping speed written as 12 becomes 1200. With a
// spacing of 600 it would become 1440, and a move from cell to cell would take as long as before.
constexpr float kUnit = kCellSpacing / 5;

// [shapes]
engine::UIImage& Shape(engine::Scene& scene, const char* name, engine::RectTransform& parent, Vector2 size,
                       Vector2 position, engine::Color color, engine::ImageShape shape, float radius = 0) {
    engine::UIImage& image =
        kit::Image(kit::Box(scene, name, parent, kMiddle, size, position), color, radius);
    // The image from kit::Image is already a rounded rectangle with the given radius, so another
    // shape has to be set explicitly.
    if (shape != engine::ImageShape::RoundedRectangle) image.SetShape(shape);
    // Decoration stays out of hit testing, so an icon or shine lying over a button does not catch
    // the press meant for it.
    image.raycastTarget = false;
    return image;
}

// A bar with round ends, centred at `centre`, turned `degrees` anticlockwise.
engine::UIImage& Bar(engine::Scene& scene, engine::RectTransform& parent, float length, float thickness,
                     Vector2 centre, float degrees, engine::Color color) {
    // A radius of half the thickness makes the ends half circles. They count toward the length: a
    // bar 34 long and 8 thick has a straight part of 26.
    engine::UIImage& bar = Shape(scene, "Bar", parent, {length, thickness}, centre, color,
                                 engine::ImageShape::RoundedRectangle, thickness / 2);
    bar.rectTransform()->transform().SetLocalEulerAngles({0, 0, degrees});
    return bar;
}

// A round button: a face over a darker lip, with a shine; icons go under the returned face.
engine::RectTransform& RoundButton(engine::Scene& scene, const char* name, engine::RectTransform& parent,
                                   Vector2 anchor, float side, Vector2 position, engine::Color face,
                                   engine::Color lip, engine::Button*& button) {
    engine::RectTransform& rect = kit::Box(scene, name, parent, anchor, {side, side}, position);
    engine::RectTransform& shadow = kit::Fill(scene, "Shadow", rect);
    shadow.SetAnchoredPosition({0, -10});
    Shape(scene, "Shadow", shadow, {side, side}, {0, 0}, kit::Rgb(0x0B1630, 0.25f),
          engine::ImageShape::Circle);
    kit::Image(rect, lip).SetShape(engine::ImageShape::Circle);
    // The button component sits on the outer rectangle, lip included, while the function returns
    // the inner face. Callers therefore get the whole button through `button` and the place for an
    // icon through the return value.
    button = &rect.gameObject().AddComponent<engine::Button>();
    // The face is 12 smaller than the lip and raised by 6, so their top edges meet and the lip
    // shows below. For a side of 150 the face reaches from -63 to 75 and the lip from -75 to 75,
    // which leaves 12 pixels of lip at the bottom.
    engine::RectTransform& top = kit::Box(scene, "Face", rect, kMiddle, {side - 12, side - 12}, {0, 6});
    engine::UIImage& faceImage = kit::Image(top, face);
    faceImage.SetShape(engine::ImageShape::Circle);
    // The face takes the button's tint, not the lip. Arrow also reads this pointer to collect the
    // graphics to colour, so it must be set before this function returns.
    button->targetGraphic = &faceImage;
    Shape(scene, "Shine", top, {side * 0.46f, side * 0.16f}, {0, side * 0.3f}, {1, 1, 1, 0.3f},
          engine::ImageShape::RoundedRectangle, side * 0.08f);
    return top;
}

// [icons]
void Chevron(engine::Scene& scene, engine::RectTransform& parent, float side, bool pointsLeft,
             engine::Color color) {
    const float arm = side * 0.42f, thickness = side * 0.16f;
    // A bar is placed by its centre, which lies half an arm from the tip; at 45 degrees that is
    // 0.5 * 0.707 = 0.3535 of the arm along x and along y.
    const float reach = arm * 0.3535f; // half the arm along each axis at 45 degrees
    // The tip lies off centre toward the side it points to, because the arms run back from it by
    // twice `reach`, about 0.3 of the side. A left chevron thus spans about -0.14 to 0.16 of the
    // side and looks centred.
    const float tip = pointsLeft ? -side * 0.14f : side * 0.14f;
    const float along = pointsLeft ? reach : -reach;
    // Both arms have one end at {tip, 0}. For a left chevron the upper arm rises to the right at
    // 45 degrees and the lower one falls at -45; the angles and the sign of `along` must flip
    // together, or the ends no longer meet.
    Bar(scene, parent, arm, thickness, {tip + along, reach}, pointsLeft ? 45.0f : -45.0f, color);
    Bar(scene, parent, arm, thickness, {tip + along, -reach}, pointsLeft ? -45.0f : 45.0f, color);
}

// The parts are stacked from back to front. With a side of 100 the ring spans -15 to 47 in height
// and the body -47 to 13, so the body hides the ring's lower part and leaves an arch. `hole`
// should be the colour behind the lock, so that the keyhole looks cut through.
engine::RectTransform& Padlock(engine::Scene& scene, engine::RectTransform& parent, float side,
                               Vector2 position, engine::Color color, engine::Color hole) {
    engine::RectTransform& lock = kit::Box(scene, "Padlock", parent, kMiddle, {side, side}, position);
    engine::UIImage& shackle = Shape(scene, "Shackle", lock, {side * 0.62f, side * 0.62f}, {0, side * 0.16f},
                                     color, engine::ImageShape::Ring);
    shackle.SetThickness(side * 0.13f);
    Shape(scene, "Body", lock, {side * 0.84f, side * 0.6f}, {0, -side * 0.17f}, color,
          engine::ImageShape::RoundedRectangle, side * 0.12f);
    Shape(scene, "Hole", lock, {side * 0.16f, side * 0.16f}, {0, -side * 0.12f}, hole,
          engine::ImageShape::Circle);
    Shape(scene, "Slot", lock, {side * 0.07f, side * 0.18f}, {0, -side * 0.24f}, hole,
          engine::ImageShape::RoundedRectangle, side * 0.035f);
    return lock;
}

void Check(engine::Scene& scene, engine::RectTransform& parent, float side, Vector2 position,
           engine::Color color) {
    engine::RectTransform& mark = kit::Box(scene, "Check", parent, kMiddle, {side, side}, position);
    const float t = side * 0.17f;
    Bar(scene, mark, side * 0.42f, t, {-side * 0.2f, -side * 0.04f}, -45, color);
    Bar(scene, mark, side * 0.78f, t, {side * 0.12f, side * 0.08f}, 50, color);
}

// A side view of a harvester facing left: reel, body, cab, spout and two wheels.
void HarvesterIcon(engine::Scene& scene, engine::RectTransform& parent, float side, engine::Color body) {
    // The parts are laid out on a 100 by 100 grid around the parent's centre, and `u` is one grid
    // step in pixels. A side of 120 gives u = 1.2, so the reel is 16.8 wide and 55.2 tall.
    const float u = side / 100;
    const engine::ImageShape rounded = engine::ImageShape::RoundedRectangle,
                             round = engine::ImageShape::Circle;
    // The spout comes first so that the body and cab cover its lower end; the later parts lie over
    // the earlier ones.
    Bar(scene, parent, 34 * u, 8 * u, {26 * u, 20 * u}, 30, kInk);
    Shape(scene, "Reel", parent, {14 * u, 46 * u}, {-38 * u, -8 * u}, kInk, rounded, 6 * u);
    Shape(scene, "Arm", parent, {22 * u, 8 * u}, {-26 * u, -8 * u}, kInk, rounded, 4 * u);
    Shape(scene, "Body", parent, {62 * u, 34 * u}, {4 * u, -6 * u}, body, rounded, 9 * u);
    Shape(scene, "Cab", parent, {30 * u, 30 * u}, {-8 * u, 22 * u}, body, rounded, 7 * u);
    Shape(scene, "Window", parent, {18 * u, 14 * u}, {-10 * u, 25 * u}, kit::Rgb(0xBFE6FF), rounded, 4 * u);
    // The wheels have different sizes but stand on nearly the same ground: the rear one ends at
    // -24 - 16 = -40 and the front one at -28 - 11 = -39.
    Shape(scene, "RearWheel", parent, {32 * u, 32 * u}, {18 * u, -24 * u}, kInk, round);
    Shape(scene, "FrontWheel", parent, {22 * u, 22 * u}, {-12 * u, -28 * u}, kInk, round);
    Shape(scene, "Hub", parent, {12 * u, 12 * u}, {18 * u, -24 * u}, kit::Rgb(0xDDE5F2), round);
}

// [the row's cell]
// A cell: a canvas model tilted toward the viewer, so the harvester's roof shows, and a lock badge
// over it for a locked group.
const engine::Prefab& CellTemplate() {
    return TemplateRegistry::Add(std::string(kSkinScreenCellTemplate), [](engine::GameObject& root) {
        engine::Scene& scene = root.scene();
        auto& rect = root.AddComponent<engine::RectTransform>();
        // The cell is exactly one spacing wide, so neighbouring cells at full size touch without
        // overlapping.
        rect.SetSizeDelta({kCellSpacing, 600});
        engine::CanvasModel& model = engine::CanvasModel::Create(scene, "Model", rect, kPixelsPerMetre);
        // The model's origin goes 150 pixels below the cell's centre, a little over a metre at
        // this scale, which leaves room above it for the harvester's height.
        model.rectTransform().SetAnchoredPosition({0, -150});
        model.content().SetLocalEulerAngles({-16, 0, 0});
        auto& cell = root.AddComponent<HarvesterCellView3D>();
        cell._modelRoot = &model.content();
        // The canvas model's content already scales metres to pixels.
        cell._scale = {1, 1, 1};
        engine::RectTransform& badge = kit::Box(scene, "LockBadge", rect, kMiddle, {150, 150}, {0, 40});
        Shape(scene, "Disc", badge, {150, 150}, {0, -6}, kit::Rgb(0x0B1630, 0.3f),
              engine::ImageShape::Circle);
        Shape(scene, "Face", badge, {138, 138}, {0, 0}, kWhite, engine::ImageShape::Circle);
        Padlock(scene, badge, 86, {0, 0}, kit::Rgb(0x5A6785), kWhite);
        cell._lockBadge = &badge.gameObject();
        // The badge starts hidden, so a cell made from the template looks unlocked until its lock
        // badge is switched on.
        badge.gameObject().SetActive(false);
    });
}

// [the screen]
PreviewArrow& Arrow(engine::Scene& scene, engine::RectTransform& parent, bool left, float y,
                    engine::Button*& button, std::vector<engine::Ref<engine::Graphic>>& tinted) {
    // The button's centre is 430 from the middle and its radius 75, so its outer edge is at 505,
    // which is 35 inside the edge of a column 1080 wide.
    engine::RectTransform& face = RoundButton(scene, left ? "LeftArrow" : "RightArrow", parent, kMiddle, 150,
                                              {left ? -430.0f : 430.0f, y}, kElements, kElementsLip, button);
    tinted.emplace_back(button->targetGraphic);
    Chevron(scene, face, 138, left, kWhite);
    // This is the whole 150 pixel button rather than the 138 pixel face, so the touch area takes
    // in the lip, and `_object` stands for the button with all its parts.
    auto& rect = *button->GetComponent<engine::RectTransform>();
    auto& arrow = rect.gameObject().AddComponent<PreviewArrow>();
    arrow._touchArea = &rect;
    arrow._object = &rect.gameObject();
    return arrow;
}

// Both texts start empty; the plate gets pointers to them and to the badge's face. Across the 820
// pixels the badge takes 20 to 240 and the description 248 to 798, so widening either one makes
// them overlap.
BoostDescriptionPlate& BoostPlate(engine::Scene& scene, engine::RectTransform& parent, float y) {
    engine::RectTransform& holder = kit::Box(scene, "Boost", parent, kMiddle, {820, 170}, {0, y});
    kit::Image(holder, kit::Rgb(0xEEF3FB), 48);
    engine::RectTransform& badge = kit::Box(scene, "Badge", holder, kLeft, {0, 0.5f}, {220, 130}, {20, 0});
    engine::UIImage& badgeFace = kit::Image(badge, kElements, 65);
    engine::Text& percent =
        kit::Label(scene, "Percent", badge, kMiddle, {210, 120}, {0, 4}, "", 74, kWhite, kInk, 0.24f);
    engine::Text& description =
        kit::Label(scene, "Description", holder, kRight, {550, 150}, {-22, 0}, "", 46, kInk, kInk, 0);
    // With the pivot on the right edge, the -22 offset is the margin between the text box and the
    // plate's right side. The text inside still starts at the left, next to the badge.
    description.rectTransform()->SetPivot({1, 0.5f});
    description.SetAlignment(engine::TextAlignment::Left);
    auto& plate = holder.gameObject().AddComponent<BoostDescriptionPlate>();
    plate._root = &holder.gameObject();
    plate._percentageText = &percent;
    plate._descriptionText = &description;
    plate._setColorTo.emplace_back(&badgeFace);
    return plate;
}

// The select button's three faces: the caption, the lock (a grey pill) and the applied mark (a green
// pill, so the player's own group reads as chosen, not as disabled). Each covers the face, whose tint
// then does not show.
void SelectFaces(engine::Scene& scene, engine::Button& select, SkinScreen& screen) {
    // The faces become children of the button's target graphic, so that pointer must be set before
    // this call. All three are left active here, and the screen receives a pointer to each.
    engine::RectTransform& face = *select.targetGraphic->rectTransform();
    screen._selectTextObject = &kit::Label(scene, "SelectText", face, kMiddle, {560, 170}, {0, 4}, "select",
                                           84, kWhite, kit::Rgb(0x1A7A3A), 0.2f)
                                    .gameObject();

    engine::RectTransform& locked = kit::Fill(scene, "Locked", face);
    // Over the green lip too: a grey button of its own.
    engine::RectTransform& greyLip = kit::Fill(scene, "Lip", locked);
    // On a stretched rectangle this adds 14 to the parent's height, 7 above and 7 below. The shift
    // by -7 then brings the top edge back level and leaves 14 showing at the bottom as the lip.
    greyLip.SetSizeDelta({0, 14});
    greyLip.SetAnchoredPosition({0, -7});
    kit::Image(greyLip, kit::Rgb(0x7A86A0), 80);
    kit::Image(kit::Fill(scene, "Face", locked), kit::Rgb(0x9AA6BF), 74);
    // The lock spans -238 to -142 and its text box -130 to 250, so the pair sits inside the 620
    // wide button with a gap of 12. A longer caption has to fit into the 380.
    Padlock(scene, locked, 96, {-190, 2}, kWhite, kit::Rgb(0x9AA6BF));
    kit::Label(scene, "LockedText", locked, kMiddle, {380, 150}, {60, 4}, "lockedSkin", 72, kWhite,
               kit::Rgb(0x5E6A86), 0.2f);
    screen._lockIconObject = &locked.gameObject();

    engine::RectTransform& applied = kit::Fill(scene, "Applied", face);
    kit::Image(applied, kit::Rgb(0x3DD36A), 74);
    // The tick's disc spans -262 to -158 and the text box starts at -140. The disc is white so
    // that the green check on it stands out from the green pill.
    Shape(scene, "Tick", applied, {104, 104}, {-210, 0}, kWhite, engine::ImageShape::Circle);
    Check(scene, applied, 74, {-210, 0}, kit::Rgb(0x23A14C));
    kit::Label(scene, "AppliedText", applied, kMiddle, {400, 150}, {60, 4}, "selected", 72, kWhite,
               kit::Rgb(0x1A7A3A), 0.2f);
    screen._appliedIconObject = &applied.gameObject();
}

// The preview component goes on `host`, not on the strip it controls through `_root`, so switching
// the strip off does not deactivate the component as well.
HarvesterPreview& Row(engine::Scene& scene, engine::RectTransform& parent, engine::GameObject& host,
                      float y) {
    engine::RectTransform& strip =
        kit::Box(scene, "Row", parent, kMiddle, {engine::Canvas::ReferenceWidth, 780}, {0, y});
    // The mask cuts the neighbours at the strip's edge: at rest the centred cell spans -250 to 250
    // and the next one 250 to 750, while the strip ends at 540.
    strip.gameObject().AddComponent<engine::RectMask>();
    // A soft spotlight and a ground shadow under the centred harvester.
    Shape(scene, "Spotlight", strip, {720, 720}, {0, 10}, {1, 1, 1, 0.16f}, engine::ImageShape::Circle);
    Shape(scene, "Pedestal", strip, {560, 120}, {0, -215}, kit::Rgb(0x0B1630, 0.3f),
          engine::ImageShape::RoundedRectangle, 65);
    // The cells' parent is an empty point at the strip's centre, which makes {0, 0} the place of
    // the centred harvester. It is added after the spotlight and the pedestal so that the
    // harvesters are drawn over them.
    engine::RectTransform& cells = kit::Box(scene, "Cells", strip, kMiddle, {0, 0});

    auto& preview = host.AddComponent<HarvesterPreview>();
    preview._root = &strip.gameObject();
    // The preview keeps a pointer to the prefab, so the template has to stay registered as long as
    // the preview may create cells.
    preview.NodeTemplate = &CellTemplate();
    preview.NodesRoot = &cells;
    preview.CenterPoint = {0, 0};
    preview.DistanceBetweenNodes = kCellSpacing;
    preview.SnapAtAbsVelocity = 10 * kUnit;
    preview.SnappingSpeed = 12 * kUnit;
    preview.DragForce = 20 * kUnit;
    preview.InputDragForce = 2 * kUnit;
    preview.SpecificTransitionSpeed = 30 * kUnit;
    preview.ExtraScrollSpeedPerDuration = 100 * kUnit;
    // A 3 m body, 420 pixels long in the centre, shrinks to about 286 at the side. Centred at 500
    // it starts near 357, so a good part of it shows before the cut at 540.
    preview.SideNodeScale = 0.68f;
    preview._lockedMaterial = SkinModels::LockedMaterial();
    return preview;
}

// [the open button]
engine::Button& OpenButton(engine::Scene& scene, engine::RectTransform& slot,
                           std::function<bool()> listMoving, std::function<bool()> plantsFlying) {
    engine::RectTransform& holder = kit::Fill(scene, "SkinsButton", slot);
    engine::Button* button = nullptr;
    const Vector2 size = slot.sizeDelta();
    // A slot that stretches with its parent can have a size delta of zero or less, which is no
    // usable diameter, so 150 is used instead. A slot of 180 by 160 gives a button of 160, the
    // largest circle that fits.
    const float side = std::min(size.x, size.y) > 0 ? std::min(size.x, size.y) : 150;
    engine::RectTransform& face =
        RoundButton(scene, "Round", holder, kMiddle, side, {0, 0}, kWhite, kit::Rgb(0xC9D3E6), button);
    HarvesterIcon(scene, face, side * 0.8f, kElements);
    // The rule sits on the holder, outside the button it controls, and takes over both callbacks.
    auto& rule = holder.gameObject().AddComponent<SkinBtnInteractability>();
    rule.button = button;
    rule.listMoving = std::move(listMoving);
    rule.plantsFlying = std::move(plantsFlying);
    return *button;
}
} // namespace

// The open button comes first because the screen stores pointers to it and to its holder. The
// screen's own tree is then built under an inactive holder, which is activated in the last step,
// once the references are in place. New parts should be wired before that step.
SkinScreen& BuildSkinScreen(engine::Scene& scene, engine::RectTransform& column,
                            engine::GameObject* mainMenuElementsRoot, engine::RectTransform& openButtonSlot,
                            std::function<bool()> listMoving, std::function<bool()> plantsFlying) {
    engine::Button& open = OpenButton(scene, openButtonSlot, std::move(listMoving), std::move(plantsFlying));

    engine::RectTransform& holder = kit::Fill(scene, "SkinScreen", column);
    holder.gameObject().SetActive(false);
    engine::RectTransform& root = kit::Fill(scene, "Root", holder);
    // Presses stay on the screen: the field list below must not scroll.
    kit::Dim(scene, root, 0.3f, true);
    // The screen component lives on the holder and its visible parts under `root`, so hiding
    // `_root` leaves the component's own object active and able to answer the open button.
    auto& screen = holder.gameObject().AddComponent<SkinScreen>();
    screen._root = &root.gameObject();
    screen._mainMenuElementsRoot = mainMenuElementsRoot;
    screen._openButton = &open;
    // The button's parent is the holder made by OpenButton, which also carries the interactability
    // rule. The check covers a button without a parent.
    screen._openButtonObject = open.transform().parent() ? &open.transform().parent()->gameObject() : nullptr;
    screen._elementsColor = kElements;

    kit::Label(scene, "Title", root, kTop, {700, 150}, {0, -90}, "skins", 112, kWhite, kInk, 0.24f);
    engine::Button* back = nullptr;
    engine::RectTransform& backFace =
        RoundButton(scene, "Back", root, kTop, 150, {-430, -165}, kWhite, kit::Rgb(0xC9D3E6), back);
    Chevron(scene, backFace, 138, true, kInk);
    screen._closeButton = back;

    const float rowY = 300;
    // The preview's object hangs under the holder, beside `root`, so it stays active when `root`
    // is hidden.
    Row(scene, root, scene.CreateGameObject("SkinPreview", &holder.transform()), rowY);
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;
    // The arrows are made after the row, so they lie over the strip and get the presses there
    // before the cells do. Both add their faces to `_setColorsTo`.
    screen._leftArrow = &Arrow(scene, root, true, rowY - 40, left, screen._setColorsTo);
    screen._rightArrow = &Arrow(scene, root, false, rowY - 40, right, screen._setColorsTo);
    screen._leftArrowButton = left;
    screen._rightArrowButton = right;

    // The card spans -905 to -205 around the column's centre. The row's strip ends at 300 - 390 =
    // -90, so 115 pixels stay free between them.
    engine::RectTransform& card =
        kit::Panel(scene, "Card", root, kMiddle, {980, 700}, {0, -555}, kit::Rgb(0xFFFFFF), 64);
    engine::Text& name =
        kit::Label(scene, "Name", card, kTop, {900, 130}, {0, -30}, "", 92, kElements, kInk, 0.24f);
    screen._nameObject = &name.gameObject();
    screen._nameText = &name;
    screen._boostPlate = &BoostPlate(scene, card, 60);
    // The hint covers 0 to 300 above the card's centre and the boost plate -25 to 145, so the two
    // cannot be shown together; the hint starts hidden.
    engine::RectTransform& hint = kit::Box(scene, "LockedHint", card, kMiddle, {900, 300}, {0, 150});
    Padlock(scene, hint, 120, {0, 60}, kit::Rgb(0x8C9AB8), kWhite);
    screen._lockedHintText = &kit::Label(scene, "HintText", hint, kMiddle, {880, 100}, {0, -70}, "", 62,
                                         kit::Rgb(0x5A6785), kInk, 0);
    screen._lockedHintObject = &hint.gameObject();
    hint.gameObject().SetActive(false);
    // The caption is empty because SelectFaces adds its own text, which can then be switched like
    // the lock and the applied mark.
    engine::Button& select = kit::BigButton(scene, "Select", card, {0.5f, 0}, {620, 190}, {0, 50}, "",
                                            kit::Rgb(0x3DD36A), kit::Rgb(0x23A14C), 84);
    screen._selectButton = &select;
    SelectFaces(scene, select, screen);

    // Activation waits until here so that the components under the holder do not become active
    // with their pointers still null.
    holder.gameObject().SetActive(true);
    return screen;
}

} // namespace game
