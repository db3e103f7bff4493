// [SECTION] index
//   Widgets        small makers of shapes and labels in reference pixels
//   Name plates    the plate template and the OSD manager
//   Rank column    plates, backgrounds and place numbers at the top left
//   Joystick       ring and handle under the finger
//   World pieces   the direction arrow and the level-up markers
//   Hooks          the harvester's and the game manager's entries that reach the overlays
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/GameScene.h"
#include "game/content/ModelKit.h"
#include "game/content/OverlayModels.h"
#include "game/content/ScreenKit.h"
#include "game/content/ScreenScene.h"
#include "game/field/TemplateRegistry.h"
#include "game/flow/GameManager.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/ui/arrow/MovementDirectionArrow.h"
#include "game/ui/joystick/JoystickUI.h"
#include "game/ui/levelup/LevelUpPanel.h"
#include "game/ui/osd/OSDManager.h"
#include "game/ui/osd/PlayerOSDUI.h"
#include "game/ui/ranks/RankPlateUI.h"
#include "game/ui/ranks/RankerManager.h"

namespace game {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using kit::Box;

// [SECTION] Widgets

constexpr const char* kNamePlate = "NamePlate";
// One pass of the rank loop makes one background, one plate and one place number, so this count
// sizes all three. Twelve rows at a pitch of 66 run from -252 down to -252 - 11 * 66 - 58 = -1036.
constexpr int kRankPlates = 12;
const Color kShadow{0.05f, 0.08f, 0.12f, 0.55f};

// Adds the image to the given object and hands it back, so callers can go on to set a ring's
// thickness or keep it for later tinting. A radius is passed only with rounded rectangles.
engine::UIImage& Shape(RectTransform& rt, engine::ImageShape shape, Color color, float radius = 0) {
    auto& image = rt.gameObject().AddComponent<engine::UIImage>();
    image.SetShape(shape);
    image.SetCornerRadius(radius);
    image.SetColor(color);
    image.raycastTarget = false;
    return image;
}

// White glyphs with a thick outline (the harvester's colour, set later) and a soft shadow under
// them: readable over every crop.
engine::Text& Label(RectTransform& rt, float size, engine::TextAlignment align) {
    // Leaves the text itself unset. The outline and shadow here are starting values that callers
    // override for small print, where a thick edge would close up the glyphs.
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetAlignment(align);
    text.SetColor({1, 1, 1, 1});
    text.SetOutlineWidth(0.3f);
    text.SetOutlineColor({0.2f, 0.2f, 0.2f, 1});
    text.SetUnderlayColor(kShadow);
    text.SetUnderlayOffset({0, -5});
    text.SetUnderlayShape(0.3f, 0.25f);
    return text;
}

} // namespace

// [SECTION] Name plates

void BuildNamePlate(engine::GameObject& root) {
    // Runs as the builder of a registered template: it makes the object tree and stores pointers
    // to its parts in the PlayerOSDUI, with names, numbers and colours left to be filled in later.
    engine::Scene& scene = root.scene();
    auto& rt = root.AddComponent<RectTransform>();
    // Pivot at the bottom: the plate stands over the harvester's screen point.
    rt.SetPivot({0.5f, 0});
    rt.SetSizeDelta({420, 118});
    auto& plate = root.AddComponent<PlayerOSDUI>();
    plate.m_Root = &rt;
    plate.m_Offset = {0, 56};

    // Everything drawn hangs under Content, and the root keeps only its transform and the
    // component. Switching Content off can therefore hide the plate without putting the component
    // to sleep.
    RectTransform& content = RectTransform::Create(scene, "Content", &rt);
    content.Stretch();
    plate.m_Content = &content.gameObject();

    // The name takes the top 56 of the plate's 118 units, from 62 up to 118. The progress row
    // below is 50 high and raised by 4, so it ends at 54 and leaves a gap of 8.
    RectTransform& name = Box(scene, "Name", content, {0.5f, 1}, {0.5f, 1}, {420, 56}, {0, 0});
    engine::Text& nameText = Label(name, 44, engine::TextAlignment::Center);
    nameText.SetOverflow(engine::TextOverflow::Ellipsis);
    plate.m_Name = &nameText;

    // The player's own row: level badge, bar toward the next level, harvested share.
    RectTransform& progress = Box(scene, "Progress", content, {0.5f, 0}, {0.5f, 0}, {300, 50}, {0, 4});
    plate.m_Progress = &progress.gameObject();
    // Shifted right to make room for the badge. Measured from the row's centre the bar spans -96
    // to 140 and the badge -151 to -97, so they sit one unit apart; resize one and the other has
    // to move.
    RectTransform& bar = Box(scene, "Bar", progress, {0.5f, 0.5f}, {0.5f, 0.5f}, {236, 30}, {22, 0});
    // A radius of 15 is half the bar's height of 30, which gives fully round ends. The fill area
    // is inset by 5, so the fill is 20 high and its radius of 10 keeps the same shape.
    Shape(bar, engine::ImageShape::RoundedRectangle, {0.08f, 0.1f, 0.14f, 0.7f}, 15);
    RectTransform& fillArea = Box(scene, "FillArea", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fillArea.Stretch(5);
    RectTransform& fill = RectTransform::Create(scene, "Fill", &fillArea);
    fill.Stretch();
    auto& fillImage = Shape(fill, engine::ImageShape::RoundedRectangle, {1, 1, 1, 1}, 10);
    auto& slider = bar.gameObject().AddComponent<engine::Slider>();
    // The slider is given Fill and not FillArea, so the inset around the fill stays put whatever
    // the value is.
    slider.fillRect = &fill;
    slider.SetInteractable(false);
    plate.m_Slider = &slider;
    // Made after the fill area, so the figure draws over the fill.
    RectTransform& percent = Box(scene, "Percent", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {236, 30}, {0, 1});
    engine::Text& percentText = Label(percent, 26, engine::TextAlignment::Center);
    percentText.SetOutlineWidth(0.32f);
    percentText.SetUnderlayColor({0, 0, 0, 0});
    plate.m_Percentage = &percentText;

    RectTransform& badge = Box(scene, "Level", progress, {0.5f, 0.5f}, {0.5f, 0.5f}, {54, 54}, {-124, 0});
    // A white disc of 54 under a face of 44 leaves a ring 5 units wide. Only the face goes into
    // m_Colorables, so the ring stays white when the badge is tinted.
    Shape(badge, engine::ImageShape::Circle, {1, 1, 1, 1});
    auto& badgeBack = Shape(Box(scene, "Face", badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {44, 44}, {0, 0}),
                            engine::ImageShape::Circle, {1, 1, 1, 1});
    RectTransform& level = Box(scene, "Number", badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {54, 54}, {0, 1});
    engine::Text& levelText = Label(level, 30, engine::TextAlignment::Center);
    levelText.SetOutlineWidth(0.2f);
    levelText.SetOutlineColor({0.1f, 0.1f, 0.1f, 1});
    levelText.SetUnderlayColor({0, 0, 0, 0});
    plate.m_Level = &levelText;
    plate.m_Colorables = {&fillImage, &badgeBack};
}

namespace {

void BuildNamePlates(engine::Scene& scene, engine::Canvas& canvas, RectTransform& parent) {
    RectTransform& root = RectTransform::Create(scene, "NamePlates", &parent);
    root.Stretch();
    // Looked up before it is added, so building the overlays again reuses the registered template
    // instead of adding a second one under the same name.
    const engine::Prefab* plate = TemplateRegistry::Find(kNamePlate);
    if (!plate) plate = &TemplateRegistry::Add(kNamePlate, &BuildNamePlate);
    auto& manager = root.gameObject().AddComponent<OSDManager>();
    manager.m_Template = plate;
    manager.m_Root = &root;
    manager.m_Canvas = &canvas;
    manager.m_TemplatesCount = 6;
}

// [SECTION] Rank column

void BuildRankColumn(engine::Scene& scene, RectTransform& parent) {
    // Used as both anchor and pivot, so positions in this column are measured from the top left
    // corner to an item's own top left corner, and y grows more negative going down.
    const Vector2 topLeft{0, 1};
    // Below the round timer, which takes the top of the phone's column.
    constexpr float plateHeight = 58, spacing = 8, left = 28, top = -252, placeSize = 50;
    RectTransform& root = RectTransform::Create(scene, "RankColumn", &parent);
    root.Stretch();
    // Built asleep: the manager lays its plates out when it wakes.
    root.gameObject().SetActive(false);
    // Backgrounds first: every text draws over every background while plates slide past each other.
    RectTransform& backgrounds = RectTransform::Create(scene, "Backgrounds", &root);
    backgrounds.Stretch();
    // Sits between the other two layers: place numbers draw over the backgrounds, and the plates'
    // texts draw over both.
    RectTransform& places = RectTransform::Create(scene, "Places", &root);
    places.Stretch();
    RectTransform& texts = RectTransform::Create(scene, "Plates", &root);
    texts.Stretch();

    auto& ranker = root.gameObject().AddComponent<RankerManager>();
    // Comes to (88, -244). Adding m_PlateOffset's -8 once gives -252, the top of the first row
    // that the place numbers below are worked out from, so keep both derived from the same
    // constants.
    ranker._initialOffset = {left + placeSize + 10, top + spacing};
    ranker.m_PlateOffset = {0, -spacing};
    ranker.m_PlateSpacing = spacing;
    for (int i = 0; i < kRankPlates; ++i) {
        // The background lives in another branch than its plate, so moving the plate does not
        // carry it along. The plate's _background pointer is the link between the two.
        RectTransform& bg =
            Box(scene, "Background", backgrounds, topLeft, topLeft, {390, plateHeight}, {0, 0});
        Shape(bg, engine::ImageShape::RoundedRectangle, {0.06f, 0.09f, 0.14f, 0.5f}, plateHeight / 2);
        RectTransform& plateRt = Box(scene, "RankPlate", texts, topLeft, topLeft, {390, plateHeight}, {0, 0});
        auto& plate = plateRt.gameObject().AddComponent<RankPlateUI>();
        plate._root = &plateRt;
        plate._background = &bg;
        // The name runs from 20 to 270 across the plate and the percentage from 262 to 372. They
        // are aligned to opposite sides, and a wider name box would reach further into the figure.
        RectTransform& name = Box(scene, "Name", plateRt, {0, 0.5f}, {0, 0.5f}, {250, plateHeight}, {20, 1});
        engine::Text& nameText = Label(name, 34, engine::TextAlignment::Left);
        nameText.SetOutlineWidth(0.34f);
        RectTransform& percent =
            Box(scene, "Percent", plateRt, {1, 0.5f}, {1, 0.5f}, {110, plateHeight}, {-18, 1});
        engine::Text& percentText = Label(percent, 32, engine::TextAlignment::Right);
        // "99.9%" at most ("100%" past it): never cut.
        percentText.SetOverflow(engine::TextOverflow::Overflow);
        percentText.SetOutlineWidth(0.34f);
        plate._playerText = &nameText;
        plate._percentageText = &percentText;
        plate._textsToColor = {&nameText, &percentText};
        ranker._plates.emplace_back(&plate);

        // The place numbers stay put; the plates slide past them.
        const float y = top - static_cast<float>(i) * (plateHeight + spacing) - (plateHeight - placeSize) / 2;
        // The circle of 50 is centred in a row of 58, hence the extra 4 in y. For i = 2 that is
        // -252 - 2 * 66 - 4 = -388, inside the row that starts at -384.
        RectTransform& place =
            Box(scene, "Place", places, topLeft, topLeft, {placeSize, placeSize}, {left, y});
        Shape(place, engine::ImageShape::Circle, {1, 1, 1, 0.92f});
        RectTransform& number =
            Box(scene, "Number", place, {0.5f, 0.5f}, {0.5f, 0.5f}, {placeSize, placeSize}, {0, 1});
        // Skips Label on purpose of contrast: dark digits on a nearly white disc need neither
        // outline nor shadow.
        engine::Text& numberText = number.gameObject().AddComponent<engine::Text>();
        numberText.SetFontSize(30);
        numberText.SetColor({0.12f, 0.16f, 0.22f, 1});
        numberText.SetText(std::to_string(i + 1));
        ranker.m_Places.emplace_back(&place.gameObject());
    }
    // Both lists hold their twelve entries by now, so the layout done on waking sees every row.
    root.gameObject().SetActive(true);
}

// [SECTION] Joystick

void BuildJoystick(engine::Scene& scene, RectTransform& parent) {
    constexpr float base = 300, ring = 12, handle = 118;
    RectTransform& area = RectTransform::Create(scene, "Joystick", &parent);
    area.Stretch();
    // Built asleep: the joystick reads its rest places when it wakes.
    area.gameObject().SetActive(false);
    auto& group = area.gameObject().AddComponent<engine::CanvasGroup>();
    // Rests 560 units below the middle of the area, which puts the ring between -410 and -710.
    RectTransform& baseRt = Box(scene, "Base", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {base, base}, {0, -560});
    Shape(baseRt, engine::ImageShape::Circle, {1, 1, 1, 0.14f});
    auto& rim = Shape(Box(scene, "Rim", baseRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {base, base}, {0, 0}),
                      engine::ImageShape::Ring, {1, 1, 1, 0.8f});
    rim.SetThickness(ring);
    // A child of the base, so it travels with the base, and its position is the offset from the
    // ring's centre.
    RectTransform& handleRt =
        Box(scene, "Handle", baseRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {handle, handle}, {0, 0});
    // Shadow, knob and dot are made from back to front. The shadow is 7 units wider than the knob
    // on each side and 5 lower, so it shows 12 units below the knob and 2 above it.
    Shape(Box(scene, "Shadow", handleRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {handle + 14, handle + 14}, {0, -5}),
          engine::ImageShape::Circle, {0, 0, 0, 0.22f});
    Shape(Box(scene, "Knob", handleRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {handle, handle}, {0, 0}),
          engine::ImageShape::Circle, {1, 1, 1, 0.96f});
    Shape(Box(scene, "Dot", handleRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {handle * 0.42f, handle * 0.42f}, {0, 0}),
          engine::ImageShape::Circle, ModelKit::Hex("#FFC928"));

    auto& joystick = area.gameObject().AddComponent<JoystickUI>();
    joystick._boundToRect = &area;
    joystick._baseRoot = &baseRt;
    joystick._boundHandleTo = &baseRt;
    joystick._handleRoot = &handleRt;
    joystick._group = &group;
    // The knob's centre runs along the middle of the rim.
    joystick._maxRadius = (base - ring) / 2;
    // The pointers and the reach of (300 - 12) / 2 = 144 must be set before this wakes the
    // component. At full reach the knob, 59 in radius, extends to 203 and so overhangs the ring's
    // outer edge at 150.
    area.gameObject().SetActive(true);
}

// [SECTION] World pieces

void BuildDirectionArrow(engine::Scene& scene, HarvesterMachine* player) {
    // Three levels with separate jobs: this object carries the component, Arrow is the transform
    // it is given to work on, and Model holds the mesh. It stays inactive until the fields are
    // filled.
    auto& object = scene.CreateGameObject("DirectionArrow");
    object.SetActive(false);
    auto& arrowObject = scene.CreateGameObject("Arrow", &object.transform());
    auto& model = scene.CreateGameObject("Model", &arrowObject.transform());
    // Unlit and plain white, so the mesh's own vertex colours show unaltered by light.
    model.AddComponent<engine::MeshRenderer>(
        OverlayModels::DirectionArrow(),
        engine::Material::Create(engine::ShaderKind::Unlit, {1, 1, 1, 1}, "Arrow"));
    auto& arrow = object.AddComponent<MovementDirectionArrow>();
    arrow._harvester = player;
    arrow._arrow = &arrowObject.transform();
    // Takes the Model object, not the component's own, so the mesh can be hidden while the
    // component goes on running.
    arrow._renderer = &model;
    arrow._clampAngle = 120;
    arrow._moveSpeed = 6;
    object.SetActive(true);
}

// [SECTION] Hooks

void ConnectHooks(GameScene& built) {
    // These services are static, shared by every harvester, and assigning them again simply
    // replaces the earlier entries. The lambdas capture nothing, so they hold no reference to a
    // scene that may be gone.
    HarvesterMachine::services.registerNamePlate = [](HarvesterMachine& h) {
        OSDManager::RegisterPlayer(&h);
    };
    HarvesterMachine::services.unregisterNamePlate = [](HarvesterMachine& h) {
        OSDManager::UnregisterPlayer(&h);
    };
    HarvesterMachine::services.playerLevelUp = [](HarvesterMachine& h) { OSDManager::PlayerLevelUp(&h); };
    // Unlike the harvester's, this entry belongs to one manager object, so it has to be set for
    // each scene built.
    if (built.manager) built.manager->services.clearInMatchDisplay = [] { OSDManager::Clear(); };
}

} // namespace

void BuildMatchOverlays(engine::Scene& scene, ScreenScene& screens, GameScene& built) {
    // Comes before the canvas check, so the hooks are connected even when there is no HUD. Without
    // a canvas nothing else is made, the world pieces included.
    ConnectHooks(built);
    engine::Canvas* canvas = screens.hud;
    if (!canvas) return;
    RectTransform& root = RectTransform::Create(scene, "MatchOverlays", &canvas->rectTransform());
    root.Stretch();
    // Nothing here takes a press: every finger on the HUD steers.
    root.gameObject().AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    // The order is also the drawing order: name plates lowest, then the rank column, then the
    // joystick on top.
    BuildNamePlates(scene, *canvas, root);
    BuildRankColumn(scene, root);
    BuildJoystick(scene, root);

    // The panel and the arrow are objects of the scene itself, outside the canvas, so the group
    // set on MatchOverlays has no effect on them.
    auto& panel = scene.CreateGameObject("LevelUpPanel").AddComponent<LevelUpPanel>();
    panel._levelUpTemplate = &OverlayModels::LevelUpMarker();
    panel._forwardDistanceOffset = 2;
    BuildDirectionArrow(scene, built.player);
}

} // namespace game
