// The revive offer and the two result screens on the screens canvas.
#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/FlowScreenParts.h"
#include "game/content/ScreenKit.h"
#include "game/framework/ABAnchoredMover.h"
#include "game/framework/ABScaler.h"
#include "game/opponents/PlayerNames.h"
#include "game/ui/gameover/GOHarvestPanelUI.h"
#include "game/ui/gameover/GOPlantItemUI.h"
#include "game/ui/gameover/GameOverUI.h"
#include "game/ui/gameover/PlantIconUI.h"
#include "game/ui/gameover/TimeoutUI.h"
#include "game/ui/leaderboard/LeaderboardAnimation.h"
#include "game/ui/leaderboard/LeaderboardItem.h"
#include "game/ui/leaderboard/LeaderboardPanel.h"
#include "game/ui/revive/ReviveScreen.h"
#include "game/ui/screens/SetAlphaFrameXLater.h"

namespace game::flowscreens {

using engine::Vector2;

namespace {
// Anchor points as fractions of the parent, with y running from 0 at the bottom to 1 at the top.
// Offsets from kTop are therefore negative to go down, and offsets from kBottom positive to go up.
const Vector2 kTop{0.5f, 1}, kMiddle{0.5f, 0.5f}, kBottom{0.5f, 0};
const engine::Color kInk = kit::Rgb(0x1E2A44);

// A centred box of the canvas's reference size. Positions inside it are measured against that
// fixed size, so a layout keeps its proportions when the parent it sits in is larger or smaller.
engine::RectTransform& Column(engine::Scene& scene, engine::RectTransform& parent) {
    return kit::Box(scene, "Column", parent, kMiddle,
                    {engine::Canvas::ReferenceWidth, engine::Canvas::ReferenceHeight});
}

// The view appears a frame after it is shown, once its texts are laid out.
void FadeInNextFrame(engine::RectTransform& view) {
    auto& group = view.gameObject().AddComponent<engine::CanvasGroup>();
    view.gameObject().AddComponent<SetAlphaFrameXLater>().group = &group;
}

// The ring is centred in its parent, so two rings given the same side and thickness cover each
// other exactly; the countdown's track and fill depend on this.
engine::UIImage& Ring(engine::Scene& scene, const char* name, engine::RectTransform& parent, float side,
                      float thickness, engine::Color color) {
    engine::UIImage& ring = kit::Image(kit::Box(scene, name, parent, kMiddle, {side, side}), color);
    ring.SetShape(engine::ImageShape::Ring);
    ring.SetThickness(thickness);
    return ring;
}

// The grid holds 4 x 2 = 8 slots. The area's size, the loop below and the panel's perRow are
// derived from these two numbers.
constexpr int kSlotColumns = 4, kSlotRows = 2;

GOHarvestPanelUI& HarvestPanel(engine::Scene& scene, engine::RectTransform& parent, Vector2 position) {
    const Vector2 slotSize{186, 206};
    const float gap = 22;
    // Gaps lie only between slots, hence one fewer than the slots: 4 x 186 + 3 x 22 = 810 wide and
    // 2 x 206 + 22 = 434 high. The leaderboard title starts close under this area, so a taller
    // grid needs the parts below it moved.
    engine::RectTransform& area = kit::Box(scene, "Harvest", parent, kTop,
                                           {kSlotColumns * slotSize.x + (kSlotColumns - 1) * gap,
                                            kSlotRows * slotSize.y + (kSlotRows - 1) * gap},
                                           position);
    auto& panel = area.gameObject().AddComponent<GOHarvestPanelUI>();
    panel.perRow = kSlotColumns;
    // The distance from one slot to the next, 208 by 228. The panel must get the same step that
    // the loop below uses to place the slots.
    panel.slotStep = slotSize + Vector2(gap);
    for (int i = 0; i < kSlotColumns * kSlotRows; ++i) {
        // Slots are numbered row by row: index 5 gives column 1 and row 1. The order of
        // panel.slots follows this, so slots[5] is the second slot of the second row.
        const int col = i % kSlotColumns, row = i / kSlotColumns;
        engine::RectTransform& slot = kit::Box(
            scene, "Slot", area, kTop, slotSize,
            {static_cast<float>(col) * (slotSize.x + gap), -static_cast<float>(row) * (slotSize.y + gap)});
        kit::Image(slot, kit::Rgb(0xEEF3FB), 40);
        auto& item = slot.gameObject().AddComponent<GOPlantItemUI>();
        engine::RectTransform& iconRect = kit::Box(scene, "Icon", slot, kTop, {128, 128}, {0, -14});
        auto& icon = iconRect.gameObject().AddComponent<PlantIconUI>();
        icon.size = 128;
        // One image per part, all stretched over the same icon square. They are added in part
        // order, so icon.parts[p] is the layer of part p and later parts lie over earlier ones.
        for (int p = 0; p < PlantIconUI::kParts; ++p)
            icon.parts.emplace_back(&kit::Image(kit::Fill(scene, "Part", iconRect), {1, 1, 1, 1}));
        item.icon = &icon;
        item.countText =
            &kit::Label(scene, "Count", slot, kBottom, {slotSize.x, 70}, {0, 8}, "", 54, kInk, kInk, 0);
        panel.slots.emplace_back(&item);
    }
    return panel;
}

// The viewport is kRowHeight x kRowsShown = 360 high, so whole rows fill it exactly.
constexpr float kRowHeight = 72, kRowWidth = 860;
constexpr int kRowsShown = 5;

// One leaderboard row: place, name and score over a rounded plate.
LeaderboardItem& LeaderboardRow(engine::Scene& scene, engine::RectTransform& parent, engine::Color plate,
                                engine::Color ink) {
    // Both the floating player row and the rows made by the panel's template come from here, which
    // keeps their size and text places identical, so one can lie exactly over the other.
    engine::RectTransform& row = kit::Box(scene, "Row", parent, kTop, {kRowWidth, kRowHeight});
    auto& item = row.gameObject().AddComponent<LeaderboardItem>();
    item._rectTransform = &row;
    item._canvasGroup = &row.gameObject().AddComponent<engine::CanvasGroup>();
    engine::RectTransform& face = kit::Fill(scene, "Plate", row);
    // The plate is stretched over the row, so a negative size shrinks it: 8 less than 72 makes it
    // 64 high, with 4 free above and below. Neighbouring plates therefore stand 8 apart while the
    // rows themselves touch.
    face.SetSizeDelta({0, -8});
    item._background = &kit::Image(face, plate, 24);
    // Across the 860 wide row the place takes 16 to 226 and the name 236 to 656. The score is
    // measured from the right edge and takes 654 to 844, so widening one text means narrowing
    // another.
    const Vector2 left{0, 0.5f}, right{1, 0.5f};
    item._positionText =
        &kit::Label(scene, "Place", row, left, {210, kRowHeight}, {16, 2}, "", 42, ink, ink, 0);
    item._playerNameText =
        &kit::Label(scene, "Name", row, left, {420, kRowHeight}, {236, 2}, "", 42, ink, ink, 0);
    item._playerNameText->SetAlignment(engine::TextAlignment::Left);
    engine::Text& score =
        kit::Label(scene, "Score", row, right, {190, kRowHeight}, {-16, 2}, "", 44, ink, ink, 0);
    item._scoreText = &score;
    item._scoreTextObject = &score.gameObject();
    return item;
}

// Builds the visible parts under `parent` but puts the LeaderboardPanel on `host`. The vertical
// places all follow from `top`, the title's offset: with -915 the list runs from -975 to -1335 and
// the climb text starts at -1339.
LeaderboardPanel& Leaderboard(engine::Scene& scene, engine::GameObject& host, engine::RectTransform& parent,
                              float top, std::shared_ptr<const PlayerNames> names) {
    kit::Label(scene, "LeaderboardTitle", parent, kTop, {860, 56}, {0, top}, "leaderboard", 44,
               kit::Rgb(0x5A6785), kInk, 0);
    const Vector2 size{kRowWidth, kRowHeight * kRowsShown};
    engine::RectTransform& viewport = kit::Box(scene, "Leaderboard", parent, kTop, size, {0, top - 60});
    // Cuts rows off at the viewport's edges while the list scrolls. The player row's layer is a
    // sibling of the viewport, not a child, and so escapes this clipping.
    viewport.gameObject().AddComponent<engine::RectMask>();
    kit::Image(viewport, kit::Rgb(0xEEF3FB), 28);
    auto& scroll = viewport.gameObject().AddComponent<engine::ScrollRect>();
    // The climb drives it; a finger would fight it.
    scroll.draggable = false;
    scroll.SetContent(engine::RectTransform::Create(scene, "Content", &viewport));
    auto& list = viewport.gameObject().AddComponent<engine::RecyclingList>();

    // The floating player row lies over the list, unclipped, in the viewport's frame.
    engine::RectTransform& overlay = kit::Box(scene, "PlayerRowLayer", parent, kTop, size, {0, top - 60});
    const engine::Color white{1, 1, 1, 1};
    LeaderboardItem& fake = LeaderboardRow(scene, overlay, white, white);
    engine::RectTransform& fakeRect = *fake._rectTransform;
    auto& animation = fake.gameObject().AddComponent<LeaderboardAnimation>();
    animation._positionText = fake._positionText;
    animation._item = &fake;
    auto& scaler = fake.gameObject().AddComponent<ABScaler>();
    scaler._objToScale = &fakeRect.transform();
    scaler._scaleA = {1, 1, 1};
    // At 1.08 the 860 wide row grows to about 929, which still fits within the 940 wide panel.
    scaler._scaleB = {1.08f, 1.08f, 1};
    scaler._durationToA = scaler._durationToB = 0.6f;
    scaler._sqrTolerance = 0;
    auto& mover = fake.gameObject().AddComponent<ABAnchoredMover>();
    // The mover reads and writes the position through these two functions. They refer to the row's
    // rect, which lives in the scene and not in this call, so they stay valid after the return for
    // as long as the row exists.
    mover._objToMove = {&fakeRect, [&fakeRect] { return fakeRect.anchoredPosition(); },
                        [&fakeRect](const Vector2& v) { fakeRect.SetAnchoredPosition(v); }};
    mover._movementSpeed = 600;
    animation._scaleUp = &scaler;
    animation._mover = &mover;

    auto& panel = host.AddComponent<LeaderboardPanel>();
    // Called later to make rows, so `white`, a local, is captured by value, while the scene is
    // held by reference and must outlive the panel.
    panel._leaderboardItemTemplate = [&scene, white](engine::RectTransform& content) -> LeaderboardItem& {
        return LeaderboardRow(scene, content, white, kInk);
    };
    panel._fakeLeaderboardItem = &fake;
    panel._fakeItemAnimation = &animation;
    panel._scroller = &list;
    panel._playerNames = std::move(names);
    // Must equal the height of the rows the template above makes, as both describe the same cell.
    panel._cellSize = kRowHeight;
    // Five rows show: the player's row sits in the middle one.
    panel._extraCellJumpOffset = 0.5f;
    panel._climbText = &kit::Label(scene, "Climb", parent, kTop, {860, 54}, {0, top - 60 - size.y - 4}, "",
                                   42, kit::Rgb(0x23A14C), kInk, 0);
    return panel;
}

// T may be a type that has the fields set below. The two result screens share this layout and
// differ only in type, object name, title key and ribbon colours.
template <class T>
T& ResultScreen(engine::Scene& scene, engine::RectTransform& canvas, const char* name,
                std::string_view titleKey, unsigned ribbon, unsigned ribbonLip,
                std::shared_ptr<const PlayerNames> names) {
    engine::RectTransform& holder = kit::Fill(scene, name, canvas);
    // The holder stays off until the references below are set, so the screen never runs as an
    // active object with half its pointers missing. Keep new wiring before the SetActive(true) at
    // the end.
    holder.gameObject().SetActive(false);
    engine::RectTransform& root = kit::Fill(scene, "Root", holder);
    FadeInNextFrame(root);
    // Made before the column, so it lies behind the panel, and it catches presses so that they
    // don't reach what is behind the screen.
    kit::Dim(scene, root, 0.55f, true);
    engine::RectTransform& column = Column(scene, root);
    engine::RectTransform& panel =
        kit::Panel(scene, "Panel", column, kMiddle, {940, 1650}, {0, -20}, kit::Rgb(0xFFFFFF), 64);
    // A ribbon across the panel's top, wider than the panel.
    engine::RectTransform& band =
        kit::Panel(scene, "Ribbon", panel, kTop, {1010, 190}, {0, 70}, kit::Rgb(ribbon), 48);
    engine::Text& title = kit::Label(scene, "Title", band, kMiddle, {960, 170}, {0, 4}, titleKey, 104,
                                     {1, 1, 1, 1}, kit::Rgb(ribbonLip), 0.24f);
    // Offsets from here on are from the panel's top. The ribbon is 190 high and raised by 70, so
    // it covers the first 120; this line starts at 190, the score at 270, and the harvest grid
    // runs from 470 to 904, just above the leaderboard title at 915.
    kit::Label(scene, "Harvested", panel, kTop, {860, 90}, {0, -190}, "yourHarvest", 58, kit::Rgb(0x5A6785),
               kInk, 0);
    engine::Text& score =
        kit::Label(scene, "Score", panel, kTop, {860, 170}, {0, -270}, "", 150, kInk, kInk, 0);
    GOHarvestPanelUI& harvest = HarvestPanel(scene, panel, {0, -470});
    // Measured from the bottom of the 1650 high panel, the button takes 60 to 250, so its top is
    // 1400 below the panel's top. The climb text ends at 1393, which leaves 7 to spare.
    engine::Button& collect = kit::BigButton(scene, "Collect", panel, kBottom, {640, 190}, {0, 60}, "collect",
                                             kit::Rgb(0xFFB21E), kit::Rgb(0xE0860B), 84);

    auto& screen = holder.gameObject().AddComponent<T>();
    // The screen component sits on the holder and the visible part is its child, so the root can
    // be switched off without switching off the component's own object.
    screen._root = &root.gameObject();
    screen._collectBtn = &collect;
    screen.harvestPanelUI = &harvest;
    screen._titleText = &title;
    screen._scoreText = &score;
    screen.titleUnderlayColor = kit::Rgb(ribbonLip, 0.6f);
    // The leaderboard panel joins the screen on the same holder and gets a pointer back to it.
    // Moving `names` is fine because this is its last use here.
    Leaderboard(scene, holder.gameObject(), panel, -915, std::move(names))._gameOverUI = &screen;
    holder.gameObject().SetActive(true);
    return screen;
}
} // namespace

ReviveScreen& BuildRevive(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& holder = kit::Fill(scene, "ReviveScreen", canvas);
    // Off while it is being wired, for the same reason as the result screens, and switched on as
    // the last step.
    holder.gameObject().SetActive(false);
    engine::RectTransform& view = kit::Fill(scene, "View", holder);
    FadeInNextFrame(view);
    // The field stays in play around the offer: a press beside the buttons still steers.
    kit::Dim(scene, view, 0.35f, false);
    engine::RectTransform& column = Column(scene, view);
    const engine::Color white{1, 1, 1, 1};
    kit::Label(scene, "Title", column, kMiddle, {1040, 160}, {0, 560}, "reviveTitle", 112,
               kit::Rgb(0xFFD23F));

    // The countdown is stacked in order of creation: disc, track, fill, number. The disc is 470
    // across and the rings 400, which leaves a rim of 35 all round.
    engine::RectTransform& timerRoot = kit::Box(scene, "Countdown", column, kMiddle, {470, 470}, {0, 190});
    engine::RectTransform& disc = kit::Box(scene, "Disc", timerRoot, kMiddle, {470, 470});
    engine::RectTransform& discShadow = kit::Fill(scene, "Shadow", disc);
    discShadow.SetAnchoredPosition({0, -14});
    kit::Image(discShadow, kit::Rgb(0x0B1630, 0.28f)).SetShape(engine::ImageShape::Circle);
    kit::Image(kit::Fill(scene, "Face", disc), white).SetShape(engine::ImageShape::Circle);
    Ring(scene, "Track", timerRoot, 400, 40, kit::Rgb(0xDDE5F2));
    // Same size and thickness as the track beneath, so the grey track shows wherever the radial
    // fill is not drawn.
    engine::UIImage& fill = Ring(scene, "Fill", timerRoot, 400, 40, kit::Rgb(0x3DD36A));
    fill.SetFillMethod(engine::FillMethod::Radial);
    engine::Text& number =
        kit::Label(scene, "Seconds", timerRoot, kMiddle, {300, 300}, {0, 6}, "", 230, kInk, kInk, 0);

    kit::Label(scene, "Question", column, kMiddle, {1000, 120}, {0, -120}, "reviveQuestion", 58, white);
    engine::Button& reviveBtn = kit::BigButton(scene, "Revive", column, kMiddle, {660, 200}, {0, -330},
                                               "revive", kit::Rgb(0x3DD36A), kit::Rgb(0x23A14C), 92);
    engine::Button& decline = kit::BigButton(scene, "NoThanks", column, kMiddle, {460, 130}, {0, -560},
                                             "noThanks", kit::Rgb(0x8C9AB8), kit::Rgb(0x5E6A86), 58);

    auto& screen = holder.gameObject().AddComponent<ReviveScreen>();
    screen.rootView = &view.gameObject();
    screen.timerRoot = &timerRoot.gameObject();
    screen.reviveBtn = &reviveBtn;
    screen.noThanksBtn = &decline;
    screen.timerImage = &fill;
    screen.timerText = &number;
    // The ring and the number are registered twice: above as the timer's own parts, and here as
    // elements to be coloured. The starting colour below matches the green the ring was built
    // with.
    screen.imagesForColorize.emplace_back(&fill);
    screen.outlineTextForColorize.emplace_back(&number);
    screen._elementsColor = kit::Rgb(0x3DD36A);
    holder.gameObject().SetActive(true);
    return screen;
}

// Returns the crash screen first and the timeout screen second. The pointers refer to components
// that belong to the scene's objects, so the caller must not delete them or keep them past the
// scene.
std::vector<GameOverBaseUI*> BuildResults(engine::Scene& scene, engine::RectTransform& canvas) {
    // The leaderboard's invented rows take their names from the bots' list; without it they go nameless.
    auto names = std::make_shared<PlayerNames>();
    // If Load throws, the assignment never happens and *names keeps its default value, so both
    // screens still receive a valid pointer.
    try {
        *names = PlayerNames::Load();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Leaderboard: ") + e.what());
    }
    // The list is built left to right, so the crash screen is created first on the canvas. Both
    // screens share one names object instead of loading it twice.
    return {&ResultScreen<GameOverUI>(scene, canvas, "GameOverUI", "crashed", 0xFF5A4E, 0xC7362C, names),
            &ResultScreen<TimeoutUI>(scene, canvas, "TimeoutUI", "timeout", 0x47B5FF, 0x1F7FCC, names)};
}

} // namespace game::flowscreens
