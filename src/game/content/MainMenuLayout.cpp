// The main menu on the screens canvas: the field list floating in the sky (an island per field with
// its crop, its number and, while locked, a padlock or a gift), the harvester standing on the
// selected field, the best bar under it, the next field's panel, the name, settings and play.
//
// [SECTION] models
// [SECTION] the field list
// [SECTION] panels
// [SECTION] settings and exit
// [SECTION] the menu
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasModel.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/FlowScreenParts.h"
#include "game/content/GameScene.h"
#include "game/content/ModelKit.h"
#include "game/content/PlantMeshes.h"
#include "game/content/PlantModels.h"
#include "game/content/ScreenKit.h"
#include "game/field/TemplateRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameManager.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/PlantData.h"
#include "game/skins/SkinObject.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/gameover/PlantIconUI.h"
#include "game/ui/menu/BestBarUI.h"
#include "game/ui/menu/BoostPlate.h"
#include "game/ui/menu/DragEventController.h"
#include "game/ui/menu/ExitPopup.h"
#include "game/ui/menu/GiftBox.h"
#include "game/ui/menu/HarvesterUI.h"
#include "game/ui/menu/MainMenuLevels.h"
#include "game/ui/menu/MainMenuUI.h"
#include "game/ui/menu/MenuLevel.h"
#include "game/ui/menu/PlantCollectedItem.h"
#include "game/ui/menu/PlantItemUI.h"
#include "game/ui/menu/SettingsPanel.h"
#include "game/ui/menu/UnlockNextFieldUI.h"
#include "game/ui/menu/UnpackEffectUI.h"
#include "game/ui/skinscreen/BoostDescriptionPlate.h"

namespace game::flowscreens {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Anchors as fractions of the parent, with y counted upwards: 0 is the bottom edge and 1 the top.
const Vector2 kTop{0.5f, 1}, kMiddle{0.5f, 0.5f}, kBottom{0.5f, 0};
const Color kInk = kit::Rgb(0x1E2A44);
const Color kWhite{1, 1, 1, 1};
// Registry keys. The template functions below look a name up before adding it, so both steps must
// use the same constant.
constexpr const char* kGiftTemplate = "MenuGiftBox";
constexpr const char* kIconTemplate = "MenuPlantIcon";
// Canvas pixels per metre of the models on the islands.
constexpr float kModelScale = 100;
// Distance between neighbouring islands in canvas pixels. FieldView places the islands by it and
// the list receives it as its drag step, so the two must stay equal or a drag would stop between
// fields.
constexpr float kFieldStep = 1326;
// Slots in the next field's panel. Their positions are computed from this count, so the row stays
// centred if it changes, but the panel's width does not follow.
constexpr int kSlots = 4;

// [SECTION] models

// A wrapped present, 1.5 m a side, standing on its origin.
std::shared_ptr<engine::Mesh> GiftMesh() {
    // Built on the first call and kept for the life of the program; the gift on an island and the
    // one in the harvester's place share this mesh.
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b;
        ModelKit kit(b);
        // Lit from above inside the canvas: the paper is lighter than it shows.
        const Color paper = ModelKit::Hex("#FF7AA8"), lid = ModelKit::Hex("#FF92B8");
        const Color ribbon = ModelKit::Hex("#FFEA6A");
        // Boxes are given by centre and size. The paper runs from y 0 to 1.2 and the lid from 1.15
        // to 1.45, so they overlap by 0.05 and leave no seam.
        kit.Box({0, 0.6f, 0}, {1.4f, 1.2f, 1.4f}, paper);
        kit.Box({0, 1.3f, 0}, {1.56f, 0.3f, 1.56f}, lid);
        // The ribbons are 1.6 long against the lid's 1.56 and reach y 1.47 against its 1.45. They
        // stand out by 0.02 on each face, which keeps them from flickering against the paper and
        // the lid.
        kit.Box({0, 0.73f, 0}, {0.3f, 1.48f, 1.6f}, ribbon);
        kit.Box({0, 0.73f, 0}, {1.6f, 1.48f, 0.3f}, ribbon);
        // The two loops of the bow mirror each other, tilted 35 degrees either way. Each Push
        // needs its Pop, or the second loop would be placed relative to the first; the ball
        // afterwards hides the point where they meet.
        kit.Push({-0.28f, 1.62f, 0}, engine::math::Euler(0, 0, 35));
        kit.Prism({0, 0, 0}, {0.55f, 0.3f, 0.26f}, ModelKit::Axis::X, 6, ribbon);
        kit.Pop();
        kit.Push({0.28f, 1.62f, 0}, engine::math::Euler(0, 0, -35));
        kit.Prism({0, 0, 0}, {0.55f, 0.3f, 0.26f}, ModelKit::Axis::X, 6, ribbon);
        kit.Pop();
        kit.Ball({0, 1.55f, 0}, 0.17f, ModelKit::Shade(ribbon, 0.85f));
        return b.Build("GiftBox");
    }();
    return mesh;
}

// A turned model of `mesh` under `parent`, on the canvas's model layer.
engine::GameObject& Model(engine::Scene& scene, const char* name, engine::Transform& parent,
                          std::shared_ptr<engine::Mesh> mesh, Vector3 position, float turn = 25) {
    engine::GameObject& object = scene.CreateGameObject(name, &parent);
    object.SetLayer(engine::CanvasModel::UILayer());
    object.transform().SetLocalPosition(position);
    // The tilt of 14 degrees is the same for every model made here and only the turn varies, so
    // they all look as if seen from one height.
    object.transform().SetLocalRotation(engine::math::Euler(14, turn, 0));
    auto& renderer = object.AddComponent<engine::MeshRenderer>(std::move(mesh), PlantMeshes::Material());
    renderer.shadowCasting = engine::ShadowCasting::Off;
    return object;
}

const engine::Prefab& GiftTemplate() {
    // Returns the template already registered, so that building the menu again in the same run
    // does not add the name twice.
    if (const engine::Prefab* known = TemplateRegistry::Find(kGiftTemplate)) return *known;
    return TemplateRegistry::Add(kGiftTemplate, [](engine::GameObject& root) {
        root.SetLayer(engine::CanvasModel::UILayer());
        root.AddComponent<GiftBox>();
        engine::GameObject& scaled = root.scene().CreateGameObject("Scaled", &root.transform());
        scaled.SetLayer(engine::CanvasModel::UILayer());
        // The scale sits on a child, which leaves the root at scale 1 for the code that moves or
        // animates the gift. At 130 pixels a metre the 1.56 m lid comes out about 203 pixels wide.
        scaled.transform().SetLocalScale(Vector3(kModelScale * 1.3f));
        Model(root.scene(), "Gift", scaled.transform(), GiftMesh(), {0, 0, 0});
    });
}

// The plant icon's parts: the result screen's drawing of a kind, at `size`.
PlantIconUI& PlantIcon(engine::Scene& scene, RectTransform& rect, float size) {
    // Creates blank white images stacked over the whole rect, one for each part that PlantIconUI
    // draws with. `size` should equal the side of the rect, as it does for both callers: 120 in
    // the flying icon and 130 in a slot.
    auto& icon = rect.gameObject().AddComponent<PlantIconUI>();
    icon.size = size;
    for (int p = 0; p < PlantIconUI::kParts; ++p)
        icon.parts.emplace_back(&kit::Image(kit::Fill(scene, "Part", rect), kWhite));
    return icon;
}

// Looked up first and added once, like the gift. The rect and the icon are both 120, so the
// drawing fills its frame.
const engine::Prefab& IconTemplate() {
    if (const engine::Prefab* known = TemplateRegistry::Find(kIconTemplate)) return *known;
    return TemplateRegistry::Add(kIconTemplate, [](engine::GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta({120, 120});
        auto& item = root.AddComponent<PlantCollectedItem>();
        item.icon = &PlantIcon(root.scene(), rect, 120);
    });
}

// [SECTION] the field list

MenuLevel& FieldView(engine::Scene& scene, RectTransform& container, int index, const LevelData& level) {
    // `index` counts from 0 and puts the first field at the column's origin, with the later ones
    // above it: index 2 stands at 2652.
    RectTransform& view = kit::Box(scene, "Field", container, kMiddle, {1000, 1000},
                                   {0, kFieldStep * static_cast<float>(index)});
    auto& menuLevel = view.gameObject().AddComponent<MenuLevel>();
    // The island: a soil block under a grass top.
    RectTransform& soil = kit::Box(scene, "Soil", view, kMiddle, {860, 300}, {0, 200});
    kit::Image(soil, kit::Rgb(0xB0703A), 120);
    kit::Image(kit::Box(scene, "SoilShade", soil, kBottom, {760, 90}, {0, 18}), kit::Rgb(0x8E5428), 45);
    RectTransform& grass = kit::Box(scene, "Grass", view, kMiddle, {900, 250}, {0, 380});
    kit::Image(grass, kit::Rgb(0x6CCB4A), 125);
    kit::Image(kit::Box(scene, "Shine", grass, kTop, {700, 70}, {0, -26}), {1, 1, 1, 0.18f}, 35);
    menuLevel.numberText = &kit::Label(scene, "Number", view, kMiddle, {700, 110}, {0, 175}, "", 78, kWhite,
                                       kit::Rgb(0x6B3A14), 0.24f);
    // Titles count from 1, one more than the index that places the island.
    menuLevel.numberText->SetText(UnlockNextFieldUI::FieldTitle(index + 1));

    // The crop: a few plants of the field's first kind either side of where the harvester stands.
    engine::CanvasModel& crop = engine::CanvasModel::Create(scene, "Crop", view, kModelScale);
    // The grass covers y 255 to 505, so 400 lies well inside it and the plants seem to stand on
    // the island, not on its edge. The gift spot uses the same height.
    crop.rectTransform().SetAnchoredPosition({0, 400});
    engine::GameObject& plant = scene.CreateGameObject("Plant", &crop.content());
    plant.SetLayer(engine::CanvasModel::UILayer());
    // A level without plants has no kind to show. The empty Plant object is still made, so
    // menuLevel.plant is set either way.
    const PlantData* kind = level.levelPlants.empty() ? nullptr : level.levelPlants.front().PlantData;
    if (kind) {
        // In metres, which the canvas model multiplies by 100: the plants stand at 260 and 350
        // pixels on each side, leaving 520 clear in the middle and staying on the 900 wide grass.
        const float places[] = {-3.5f, -2.6f, 2.6f, 3.5f};
        // Neighbours differ in the model's variant, in depth and in turn (20, 60, 100 and 140
        // degrees), so that four plants of one kind do not look like copies.
        for (int i = 0; i < 4; ++i)
            Model(scene, "Stem", plant.transform(), PlantModels::Plant(*kind, i % 2),
                  {places[i], 0, i % 2 ? 0.3f : -0.3f}, 20.0f + 40.0f * static_cast<float>(i));
    }
    menuLevel.plant = &plant.transform();
    menuLevel.maxScale = 1.3f;

    // Locked: the island goes grey under a padlock.
    RectTransform& locked = kit::Fill(scene, "Locked", view);
    // Centred at y 290 and 470 high, the veil covers 55 to 525: practically the whole of the soil,
    // 50 to 350, and the grass, 255 to 505.
    kit::Image(kit::Box(scene, "Veil", locked, kMiddle, {900, 470}, {0, 290}), kit::Rgb(0x1E2A44, 0.35f),
               125);
    RectTransform& lock = kit::Box(scene, "Padlock", locked, kMiddle, {150, 180}, {-330, 560});
    engine::UIImage& shackle =
        kit::Image(kit::Box(scene, "Shackle", lock, kTop, {110, 110}, {0, 0}), kit::Rgb(0xDDE5F2));
    shackle.SetShape(engine::ImageShape::Ring);
    shackle.SetThickness(22);
    kit::Image(kit::Box(scene, "Body", lock, kBottom, {150, 110}, {0, 0}), kit::Rgb(0xFFD23F), 24);
    kit::Image(kit::Box(scene, "Hole", lock, kBottom, {26, 46}, {0, 30}), kit::Rgb(0x8C6A00), 13);
    menuLevel.lockedMark = &locked.gameObject();

    // A gift stands where the harvester would, bright over the veil.
    engine::CanvasModel& giftSpot = engine::CanvasModel::Create(scene, "GiftSpot", view, 1);
    giftSpot.rectTransform().SetAnchoredPosition({0, 400});
    menuLevel.giftAnchor = &giftSpot.content();

    // The best bar hangs under the island.
    menuLevel.BarRoot = &kit::Box(scene, "BarRoot", view, kMiddle, {10, 10}, {0, -10});
    return menuLevel;
}

MainMenuLevels& FieldList(engine::Scene& scene, RectTransform& view, RectTransform& column,
                          LevelsSettings* levels) {
    // A drag that starts anywhere on the menu, on a button too, moves the list.
    auto& drag = view.gameObject().AddComponent<DragEventController>();

    // The islands are children of this one box, so the list scrolls them together by moving it.
    // Its own size does not matter.
    RectTransform& container = kit::Box(scene, "Fields", column, kMiddle, {10, 10});
    auto& list = view.gameObject().AddComponent<MainMenuLevels>();
    list.worldRoot = &container;
    list.dragController = &drag;
    list.dragLevelDeltaPos = kFieldStep;
    list.moveSpeed = 3600;
    list.giftTemplate = &GiftTemplate();
    const int count = LevelsSettings::Count(levels);
    // Level numbers start at 1 while `i`, which places the island, starts at 0. A level that comes
    // back null gets no view.
    for (int i = 0; i < count; ++i)
        if (const LevelData* level = levels->GetLevelDataAt(i + 1))
            list.menuLevels.emplace_back(&FieldView(scene, container, i, *level));
    return list;
}

HarvesterUI& Harvester(engine::Scene& scene, RectTransform& parent) {
    // Scale 1, because HarvesterUI is given the metre-to-pixel scale itself through _scale, 110
    // pixels a metre, and the gift below carries its own.
    engine::CanvasModel& holder = engine::CanvasModel::Create(scene, "HarvesterUI", parent, 1);
    auto& harvester = holder.gameObject().AddComponent<HarvesterUI>();
    harvester.RectTr = &holder.rectTransform();
    harvester.model = &holder.content();
    harvester.modelLayer = engine::CanvasModel::UILayer();
    harvester._scale = Vector3(kModelScale * 1.1f);
    // The service is looked up at the time of the call, so it may be set after the menu is built.
    // The result is null when there is no service or when what it returns is not a SkinObject.
    harvester.takeSkinObject = [](const SkinData& skin) -> SkinObject* {
        auto& take = HarvesterMachine::services.takeSkinObject;
        return take ? dynamic_cast<SkinObject*>(take(skin)) : nullptr;
    };
    engine::GameObject& gift = scene.CreateGameObject("Gift", &holder.content());
    gift.SetLayer(engine::CanvasModel::UILayer());
    // The same scale as in GiftTemplate, so a gift here and one on an island have the same size.
    gift.transform().SetLocalScale(Vector3(kModelScale * 1.3f));
    Model(scene, "Box", gift.transform(), GiftMesh(), {0, 0, 0});
    gift.SetActive(false);
    harvester.gift = &gift;

    // The flash of an opening gift, behind the model.
    RectTransform& flash = kit::Box(scene, "Unpack", holder.rectTransform(), kMiddle, {520, 520}, {0, 120});
    // The flash is created after the model's content and would otherwise be drawn over it.
    flash.transform().SetSiblingIndex(0);
    auto& group = flash.gameObject().AddComponent<engine::CanvasGroup>();
    // Each bar passes through the centre and so gives two rays: six bars at steps of 30 degrees
    // make twelve rays, evenly spread around the circle.
    for (int i = 0; i < 6; ++i) {
        RectTransform& ray = kit::Box(scene, "Ray", flash, kMiddle, {60, 520});
        ray.transform().SetLocalRotation(engine::math::Euler(0, 0, 30.0f * static_cast<float>(i)));
        kit::Image(ray, kit::Rgb(0xFFF3A0, 0.75f), 30).raycastTarget = false;
    }
    engine::UIImage& glow =
        kit::Image(kit::Box(scene, "Glow", flash, kMiddle, {300, 300}), kit::Rgb(0xFFFFFF, 0.9f));
    glow.SetShape(engine::ImageShape::Circle);
    glow.raycastTarget = false;
    // Rays and glow are children of the group's object, so the effect can fade them together
    // through the group alone.
    auto& effect = flash.gameObject().AddComponent<UnpackEffectUI>();
    effect.group = &group;
    flash.gameObject().SetActive(false);
    harvester.unpackEffect = &flash.gameObject();
    return harvester;
}

// [SECTION] panels

BestBarUI& BestBar(engine::Scene& scene, RectTransform& parent) {
    // Anchored at the parent's middle but with its pivot on its own top edge, so the given
    // position is where the bar's top is and the 96 pixels hang below it.
    RectTransform& rect = kit::Box(scene, "BestBar", parent, kMiddle, kTop, {560, 96}, {0, 0});
    auto& bar = rect.gameObject().AddComponent<BestBarUI>();
    bar.RectTr = &rect;
    bar._targetGO = &rect.gameObject();
    kit::Image(rect, kit::Rgb(0x1E2A44, 0.55f), 48);
    RectTransform& track = kit::Fill(scene, "Track", rect);
    // A margin of 10 turns the 560 by 96 bar into a track of 540 by 76. The corner radii are half
    // of each height, 48 and 38, which keeps both ends fully round.
    track.Stretch(10);
    engine::UIImage& fill = kit::Image(track, kit::Rgb(0xFFD23F), 38);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    bar.fill = &fill;
    bar.images.emplace_back(&fill);
    engine::Text& value = kit::Label(scene, "Value", rect, kMiddle, {540, 96}, {0, 2}, "", 50, kWhite);
    bar.valueText = &value;
    bar.outlineTexts.emplace_back(&value);
    return bar;
}

UnlockNextFieldUI& NextFieldPanel(engine::Scene& scene, RectTransform& column, LevelsSettings* levels) {
    RectTransform& face =
        kit::Panel(scene, "NextField", column, kBottom, {960, 400}, {0, 300}, kit::Rgb(0xFFFFFF), 56);
    // Panel returns the inner face; its parent is the outer object. The component goes on the
    // parent, so that hiding its object takes the whole panel away and not the face alone.
    auto& panel = face.transform().parent()->gameObject().AddComponent<UnlockNextFieldUI>();
    panel.levelsSettings = levels;
    // Must equal the slot width plus the gap used below, 200 + 24, or slots moved by the panel
    // would not match the ones laid out here.
    panel.slotStep = 224;
    engine::RectTransform& ribbon =
        kit::Panel(scene, "Ribbon", face, kTop, {620, 104}, {0, 46}, kit::Rgb(0x47B5FF), 52);
    panel.images.emplace_back(ribbon.gameObject().GetComponent<engine::UIImage>());
    panel.titleText = &kit::Label(scene, "Title", ribbon, kMiddle, {600, 104}, {0, 3}, "", 62, kWhite,
                                  kit::Rgb(0x1F7FCC), 0.24f);
    kit::Label(scene, "Hint", face, kTop, {900, 70}, {0, -70}, "harvestToUnlock", 46, kit::Rgb(0x5A6785),
               kInk, 0);
    const Vector2 slotSize{200, 250};
    const float gap = 24;
    for (int i = 0; i < kSlots; ++i) {
        // Centres the row on the panel: with four slots the offsets are -1.5, -0.5, 0.5 and 1.5
        // steps, so x is -336, -112, 112 and 336. The row is 872 wide and fits the 960 of the
        // panel.
        const float x = (static_cast<float>(i) - (kSlots - 1) * 0.5f) * (slotSize.x + gap);
        RectTransform& slot = kit::Box(scene, "Slot", face, kBottom, slotSize, {x, 26});
        kit::Image(slot, kit::Rgb(0xEEF3FB), 40);
        auto& item = slot.gameObject().AddComponent<PlantItemUI>();
        RectTransform& iconRect = kit::Box(scene, "Icon", slot, kTop, {130, 130}, {0, -14});
        item.icon = &PlantIcon(scene, iconRect, 130);
        item.currentText =
            &kit::Label(scene, "Count", slot, kBottom, {110, 80}, {-44, 20}, "", 56, kInk, kInk, 0);
        // The count is aligned right and the needed number left, so they meet near the slot's
        // middle and longer numbers grow outwards instead of into each other.
        item.currentText->SetAlignment(engine::TextAlignment::Right);
        item.neededText = &kit::Label(scene, "Needed", slot, kBottom, {100, 80}, {52, 16}, "", 42,
                                      kit::Rgb(0x8C9AB8), kInk, 0);
        item.neededText->SetAlignment(engine::TextAlignment::Left);
        panel.slots.emplace_back(&item);
    }
    return panel;
}

BoostPlate& Boost(engine::Scene& scene, RectTransform& column) {
    // Where the best bar of the new field would hang: a field just opened has no best yet.
    RectTransform& holder = kit::Box(scene, "Boost", column, kMiddle, {10, 10}, {0, -100});
    auto& plate = holder.gameObject().AddComponent<BoostPlate>();
    RectTransform& face = kit::Panel(scene, "Plate", holder, kMiddle, {900, 190}, {0, 0}, kWhite, 60);
    // The skin screen's boost plate, told in the new skin's colour.
    auto& description = face.gameObject().AddComponent<BoostDescriptionPlate>();
    RectTransform& badge = kit::Box(scene, "Badge", face, {0, 0.5f}, {230, 150}, {20, 0});
    badge.SetPivot({0, 0.5f});
    description._setColorTo.emplace_back(&kit::Image(badge, kit::Rgb(0x3DD36A), 48));
    description._percentageText =
        &kit::Label(scene, "Percent", badge, kMiddle, {220, 140}, {0, 4}, "", 80, kWhite);
    // Anchor and pivot are both on the left edge, so x is where an element begins. The badge takes
    // 20 to 250, and the texts start at 270, leaving the same 20 pixels between; the longer one
    // ends at 880 of 900.
    const Vector2 left{0, 0.5f};
    engine::Text& title = kit::Label(scene, "Title", face, left, {600, 64}, {270, 42}, "boost", 46,
                                     kit::Rgb(0x8C9AB8), kInk, 0);
    title.SetAlignment(engine::TextAlignment::Left);
    title.rectTransform()->SetPivot({0, 0.5f});
    engine::Text& sentence =
        kit::Label(scene, "Sentence", face, left, {610, 100}, {270, -30}, "", 38, kInk, kInk, 0);
    sentence.SetAlignment(engine::TextAlignment::Left);
    sentence.SetWrap(true);
    sentence.rectTransform()->SetPivot({0, 0.5f});
    description._descriptionText = &sentence;
    plate.description = &description;
    // The panel's outer object, not the holder. The holder carries the BoostPlate and stays
    // active, so the plate can be hidden without switching off the component that shows it again.
    plate.root = &face.transform().parent()->gameObject();
    return plate;
}

engine::InputField& NameField(engine::Scene& scene, RectTransform& column) {
    RectTransform& face =
        kit::Panel(scene, "Name", column, kTop, {600, 118}, {0, -44}, kit::Rgb(0xFFFFFF), 59);
    auto& field = face.gameObject().AddComponent<engine::InputField>();
    // The panel's own face serves as the field's graphic, so the whole white area belongs to the
    // field and not just the text.
    field.targetGraphic = face.gameObject().GetComponent<engine::UIImage>();
    field.characterLimit = 16;
    engine::Text& text = kit::Label(scene, "Text", face, kMiddle, {520, 100}, {0, 2}, "", 58, kInk, kInk, 0);
    // The limit counts letters, not width: sixteen letters share 520 pixels, 32.5 each, which wide
    // ones at size 58 can exceed. The ellipsis keeps such a name inside the frame.
    text.SetOverflow(engine::TextOverflow::Ellipsis);
    field.textComponent = &text;
    field.placeholder = &kit::Label(scene, "Placeholder", face, kMiddle, {520, 100}, {0, 2},
                                    "playerNamePlaceholder", 50, kit::Rgb(0x8C9AB8), kInk, 0);
    field.caretColor = kInk;
    return field;
}

// [SECTION] settings and exit

// A round icon button: a coloured disc on a darker lip with a symbol.
engine::Button& RoundButton(engine::Scene& scene, const char* name, RectTransform& parent, Vector2 anchor,
                            Vector2 position, float side, Color face, Color lip, const char* symbol) {
    RectTransform& rect = kit::Box(scene, name, parent, anchor, {side, side}, position);
    // The full disc is the lip; the face made below covers most of it. The button uses the face as
    // its target graphic, so a change of state tints the face and leaves the lip as it is.
    kit::Image(rect, lip).SetShape(engine::ImageShape::Circle);
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    RectTransform& top = kit::Fill(scene, "Face", rect);
    // The face is 10 pixels shorter than the button and raised by 5, so its top stays level with
    // the lip's and the 10 pixels show at the bottom alone.
    top.SetSizeDelta({0, -10});
    top.SetAnchoredPosition({0, 5});
    engine::UIImage& disc = kit::Image(top, face);
    disc.SetShape(engine::ImageShape::Circle);
    button.targetGraphic = &disc;
    // The symbol is put in through SetText because it is a glyph and not a phrase to translate.
    // Its outline is the lip colour at 70%.
    kit::Label(scene, "Symbol", top, kMiddle, {side, side}, {0, 2}, "", side * 0.5f, kWhite,
               {lip.r * 0.7f, lip.g * 0.7f, lip.b * 0.7f, 1}, 0.2f)
        .SetText(symbol);
    return button;
}

// A red bar across a button: the switch is off.
engine::GameObject& OffMark(engine::Scene& scene, engine::Button& button, float side) {
    // Measured from the button's side: at 124 the bar is about 17 by 112, and its corner radius,
    // 0.07 of the side, is half its width, so the ends are round. As a later child it lies over
    // the symbol.
    RectTransform& bar =
        kit::Box(scene, "Off", *button.GetComponent<RectTransform>(), kMiddle, {side * 0.14f, side * 0.9f});
    bar.transform().SetLocalRotation(engine::math::Euler(0, 0, 45));
    // Does not take taps, so that one landing on the bar still counts for the button under it.
    kit::Image(bar, kit::Rgb(0xFF3B3B), side * 0.07f).raycastTarget = false;
    return bar.gameObject();
}

SettingsPanel& Settings(engine::Scene& scene, RectTransform& column) {
    RectTransform& holder = kit::Box(scene, "Settings", column, {0, 1}, {0, 1}, {150, 10}, {40, -36});
    auto& settings = holder.gameObject().AddComponent<SettingsPanel>();
    // At this height the background holds just the gear button. The panel gets the rect itself and
    // can therefore lengthen it to take in the buttons below.
    RectTransform& background = kit::Box(scene, "Background", holder, kTop, kTop, {150, 141}, {0, 0});
    kit::Image(background, kit::Rgb(0x1E2A44, 0.45f), 75);
    settings.background = &background;
    // A parent for the three buttons that can be hidden, so one switch shows or removes them
    // together.
    RectTransform& buttons = kit::Fill(scene, "Buttons", holder);
    settings.panel = &buttons.gameObject();
    const Color blue = kit::Rgb(0x47B5FF), blueLip = kit::Rgb(0x1F7FCC);
    const float side = 124;
    // The buttons follow each other at 144 pixels: 124 for the button and 20 between. A further
    // one would go at -648.
    settings.soundButton =
        &RoundButton(scene, "Sound", buttons, kTop, {0, -216}, side, blue, blueLip, "\u266A");
    settings.vibrationButton =
        &RoundButton(scene, "Vibration", buttons, kTop, {0, -360}, side, blue, blueLip, "\u2248");
    settings.exitButton = &RoundButton(scene, "Exit", buttons, kTop, {0, -504}, side, kit::Rgb(0xFF5A4E),
                                       kit::Rgb(0xC7362C), "\u2715");
    settings.soundOffIcon = &OffMark(scene, *settings.soundButton, side);
    settings.vibrationOffIcon = &OffMark(scene, *settings.vibrationButton, side);
    // A child of the holder and not of Buttons, because it has to stay visible and usable while
    // those are hidden.
    settings.settingsButton = &RoundButton(scene, "SettingsButton", holder, kTop, {0, -8}, 126,
                                           kit::Rgb(0xFFB21E), kit::Rgb(0xE0860B), "\u2699");
    return settings;
}

ExitPopup& Exit(engine::Scene& scene, RectTransform& view) {
    RectTransform& holder = kit::Fill(scene, "ExitPopup", view);
    // The popup component sits on the holder and shows or hides this child, so it stays active
    // itself while the popup is closed.
    RectTransform& root = kit::Fill(scene, "Root", holder);
    kit::Dim(scene, root, 0.6f, true);
    RectTransform& column = kit::Box(scene, "Column", root, kMiddle,
                                     {engine::Canvas::ReferenceWidth, engine::Canvas::ReferenceHeight});
    RectTransform& panel = kit::Panel(scene, "Panel", column, kMiddle, {860, 640}, {0, 0}, kWhite, 64);
    kit::Label(scene, "Title", panel, kTop, {800, 140}, {0, -40}, "exitTitle", 84, kInk, kWhite, 0);
    engine::Text& question = kit::Label(scene, "Question", panel, kTop, {760, 170}, {0, -190}, "exitQuestion",
                                        48, kit::Rgb(0x5A6785), kInk, 0);
    question.SetWrap(true);
    auto& popup = holder.gameObject().AddComponent<ExitPopup>();
    popup.root = &root.gameObject();
    // The two buttons are 360 wide with centres 400 apart, which leaves 40 between them.
    popup.exitButton = &kit::BigButton(scene, "Quit", panel, kBottom, {360, 160}, {-200, 56}, "exitConfirm",
                                       kit::Rgb(0xFF5A4E), kit::Rgb(0xC7362C), 64);
    popup.cancelButton = &kit::BigButton(scene, "Cancel", panel, kBottom, {360, 160}, {200, 56}, "cancel",
                                         kit::Rgb(0x8C9AB8), kit::Rgb(0x5E6A86), 64);
    return popup;
}

} // namespace

// [SECTION] the menu

MainMenuUI& BuildMainMenu(engine::Scene& scene, RectTransform& canvas, GameScene& built) {
    RectTransform& holder = kit::Fill(scene, "MainMenuUI", canvas);
    // Inactive while the tree is put together, so that no component under it starts before its
    // pointers are set. The last step switches it on.
    holder.gameObject().SetActive(false);
    RectTransform& view = kit::Fill(scene, "View", holder);
    // The sky stays a raycast target while the haze and clouds are not, so a drag that starts on
    // empty sky still lands on the view, where the drag controller sits. Children of the view are
    // drawn in the order they are made from here on.
    kit::Image(view, kit::Rgb(0x8FD6FF));
    kit::Image(kit::Box(scene, "Haze", view, {0.5f, 0}, {4000, 700}, {0, 0}), kit::Rgb(0xC9EEFF))
        .raycastTarget = false;
    // A few clouds in the sky behind the fields.
    struct Cloud {
        Vector2 at;
        float scale;
    };
    for (Cloud c : {Cloud{{-380, 560}, 1}, Cloud{{400, 300}, 0.8f}, Cloud{{-300, -120}, 0.7f}}) {
        RectTransform& cloud = kit::Box(scene, "Cloud", view, kMiddle, {10, 10}, c.at);
        cloud.transform().SetLocalScale({c.scale, c.scale, 1});
        // A puff packs three numbers in a vector: x and y are its offset within the cloud and z is
        // its diameter.
        for (Vector3 puff : {Vector3{-70, -10, 110}, Vector3{20, 25, 150}, Vector3{110, -15, 100}}) {
            engine::UIImage& round =
                kit::Image(kit::Box(scene, "Puff", cloud, kMiddle, {puff.z, puff.z}, {puff.x, puff.y}),
                           {1, 1, 1, 0.75f});
            round.SetShape(engine::ImageShape::Circle);
            round.raycastTarget = false;
        }
        kit::Image(kit::Box(scene, "Base", cloud, kMiddle, {300, 70}, {20, -45}), {1, 1, 1, 0.75f}, 35)
            .raycastTarget = false;
    }

    // Keeps the canvas's reference size and stays centred, so on a wider screen the sky grows at
    // the sides while the layout keeps its proportions.
    RectTransform& column = kit::Box(scene, "Column", view, kMiddle,
                                     {engine::Canvas::ReferenceWidth, engine::Canvas::ReferenceHeight});
    LevelsSettings* levels = built.levels;
    MainMenuLevels& list = FieldList(scene, view, column, levels);
    // A child of the column and not of the list's container, so dragging the fields does not carry
    // the harvester along. The best bar is kept apart in the same way.
    HarvesterUI& harvester = Harvester(scene, column);
    BestBarUI& bar = BestBar(scene, column);

    // Panel, play button, name, boost, settings and the skin slot share this parent, so the menu
    // can move or hide them as one through elementsRoot.
    RectTransform& elements = kit::Fill(scene, "Elements", column);
    UnlockNextFieldUI& panel = NextFieldPanel(scene, elements, levels);
    engine::Button& play = kit::BigButton(scene, "Play", elements, kBottom, {640, 190}, {0, 70}, "play",
                                          kit::Rgb(0x3DD36A), kit::Rgb(0x23A14C), 96);
    engine::InputField& name = NameField(scene, elements);
    BoostPlate& boost = Boost(scene, elements);
    SettingsPanel& settings = Settings(scene, elements);
    // An empty square that marks a place, mirroring the settings: 40 from the right edge and 36
    // from the top, as those are from the left.
    RectTransform& skinSlot =
        kit::Box(scene, "SkinButtonSlot", elements, {1, 1}, {1, 1}, {150, 150}, {-40, -36});

    // Made after the column so that the icons fly over the panel, and before the exit popup so
    // that they pass beneath it.
    RectTransform& icons = kit::Fill(scene, "FlyingIcons", view);
    Exit(scene, view);
    // The last child of the view, so it lies over everything else in the menu, the exit popup
    // included. The image is fully transparent but still takes touches, so nothing below can be
    // pressed while it is active.
    RectTransform& blocker = kit::Fill(scene, "InputBlocker", view);
    kit::Image(blocker, {0, 0, 0, 0});
    // Its drags go nowhere, instead of up to the list.
    blocker.gameObject().AddComponent<DragEventController>();

    auto& menu = holder.gameObject().AddComponent<MainMenuUI>();
    menu.rootView = &view.gameObject();
    menu.mainMenuLevels = &list;
    menu.nameInputField = &name;
    menu.settingsPanel = &settings;
    menu.unlockNextFieldUI = &panel;
    menu.bestBar = &bar;
    menu.disableInputObj = &blocker.gameObject();
    menu.harvester = &harvester;
    menu.boostPlate = &boost;
    menu.iconRoot = &icons;
    menu.iconTemplate = &IconTemplate();
    menu.iconSpread = 12;
    menu.playButton = &play;
    menu.elementsRoot = &elements;
    menu.SkinButtonSlot = &skinSlot;
    menu._elementsColor = kit::Rgb(0x47B5FF);
    // The manager is looked up on each call, so it does not have to exist yet when the menu is
    // built; without one the choice is dropped.
    menu.setCurrentLevelId = [](const std::string& id) {
        if (IngameManager* ingame = IngameManager::Instance()) ingame->SetCurrentLevelId(id);
    };
    // Copied into the callback as a Ref and tested at each press, because the callback may outlive
    // the manager; then Play does nothing.
    engine::Ref<GameManager> manager = built.manager;
    menu.startGame = [manager] {
        if (manager) manager->StartGame();
    };
    // Searched for once, so the skin system must already be in the scene for the menu to follow
    // skin changes. It can outlive the menu, which is why its callback tests the harvester before
    // use.
    if (SkinSystem* skins = scene.FindObjectOfType<SkinSystem>()) {
        engine::Ref<HarvesterUI> model = &harvester;
        skins->setMenuSkin = [model](SkinGroup& group, SkinData& skin, bool show) {
            if (model) model->SetSkin(group, skin, show);
        };
    }
    // Comes after the last pointer and callback is set, so the components wake up with everything
    // in place.
    holder.gameObject().SetActive(true);
    return menu;
}

} // namespace game::flowscreens
