// The screens of a match's flow on the screens canvas: the in-match clock, the pause popup, the
// loading and waiting overlays, the launch blocker, the screen manager over them and, for runs that
// nobody plays, the screens' autopilot. The revive and result screens are in ResultScreensLayout.
//
// [SECTION] in-match clock
// [SECTION] pause popup
// [SECTION] skin screen
// [SECTION] overlays
// [SECTION] the manager
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/content/FlowScreenParts.h"
#include "game/content/GameScene.h"
#include "game/content/ScreenKit.h"
#include "game/content/ScreenScene.h"
#include "game/content/SkinScreenLayout.h"
#include "game/opponents/Autopilot.h"
#include "game/ui/autopilot/ScreenAutopilot.h"
#include "game/ui/gameover/GameOverBaseUI.h"
#include "game/ui/hud/GameTimerUI.h"
#include "game/ui/hud/PausePopup.h"
#include "game/ui/menu/MainMenuLevels.h"
#include "game/ui/menu/MainMenuUI.h"
#include "game/ui/osd/PlayerOSDUI.h"
#include "game/ui/revive/ReviveScreen.h"
#include "game/ui/screens/EscapeNavigator.h"
#include "game/ui/screens/FPSCounter.h"
#include "game/ui/screens/GamePlayUI.h"
#include "game/ui/screens/LoadingScreen.h"
#include "game/ui/screens/SaveNotice.h"
#include "game/ui/screens/SplashOverlayBlocker.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/WaitingScreen.h"

namespace game {
namespace flowscreens {

using engine::Vector2;

namespace {
// Anchors as fractions of the parent, with y counted upwards: y = 1 is the top edge, so offsets
// from kTop are negative to move down.
const Vector2 kTop{0.5f, 1}, kMiddle{0.5f, 0.5f};

// The phone's column, centred: a wide window keeps the layout at full height.
engine::RectTransform& Column(engine::Scene& scene, engine::RectTransform& parent) {
    // The size is the canvas's reference size and not the parent's, so offsets inside a column
    // mean the same at any window shape.
    return kit::Box(scene, "Column", parent, kMiddle,
                    {engine::Canvas::ReferenceWidth, engine::Canvas::ReferenceHeight});
}
} // namespace

// [SECTION] in-match clock

GamePlayUI& BuildGamePlay(engine::Scene& scene, engine::RectTransform& canvas) {
    // The component goes on the holder and the drawn parts under the view, so the view can be
    // switched off without deactivating the component.
    engine::RectTransform& holder = kit::Fill(scene, "GamePlayUI", canvas);
    // The holder stays inactive until the component is added and its references are set at the
    // end; active earlier, the component could start with null fields. The other screens here
    // follow the same order.
    holder.gameObject().SetActive(false);
    engine::RectTransform& view = kit::Fill(scene, "View", holder);
    engine::RectTransform& column = Column(scene, view);

    engine::RectTransform& pill =
        kit::Panel(scene, "Timer", column, kTop, {420, 136}, {0, -40}, kit::Rgb(0x1E2A44, 0.82f), 68);
    auto& timer = pill.gameObject().AddComponent<GameTimerUI>();
    engine::RectTransform& dial = kit::Box(scene, "Dial", pill, {0, 0.5f}, {100, 100}, {22, 0});
    engine::UIImage& track = kit::Image(dial, {1, 1, 1, 0.22f});
    track.SetShape(engine::ImageShape::Ring);
    track.SetThickness(16);
    // The fill is a second ring over the faint track, with the same thickness so that it covers
    // the track exactly. Its radial fill is what the timer drives through m_TimerFiller.
    engine::UIImage& fill = kit::Image(kit::Fill(scene, "Fill", dial), kit::Rgb(0xFFD23F));
    fill.SetShape(engine::ImageShape::Ring);
    fill.SetThickness(16);
    fill.SetFillMethod(engine::FillMethod::Radial);
    timer.m_TimerFiller = &fill;
    const engine::Color white{1, 1, 1, 1};
    // Minutes and seconds are separate labels, so the colon keeps its place as digits change. It
    // is centred between them: (8 + 136) / 2 = 72.
    timer._minutesText = &kit::Label(scene, "Minutes", pill, kMiddle, {120, 120}, {8, 2}, "", 84, white);
    kit::Label(scene, "Colon", pill, kMiddle, {40, 120}, {72, 6}, "", 84, white).SetText(":");
    timer._secondsText = &kit::Label(scene, "Seconds", pill, kMiddle, {120, 120}, {136, 2}, "", 84, white);

    // The last seconds: a big call-out under the clock that pops in and fades.
    engine::Text& call =
        kit::Label(scene, "LastSeconds", column, kTop, {1040, 150}, {0, -230}, "", 96, kit::Rgb(0xFFD23F));
    // The group starts at alpha 0 and not inactive: the call-out is invisible until the second
    // animation below fades it in.
    auto& callGroup = call.gameObject().AddComponent<engine::CanvasGroup>();
    callGroup.SetAlpha(0);
    timer.m_LastSecText = &call;
    // The closest two marks, 5 and 3, are 2 s apart, which is as long as one call-out takes to
    // come and go (see the fades below). A longer animation or closer marks would make call-outs
    // cut each other off.
    timer.m_LastSeconds = {30, 10, 5, 3};
    engine::Ref<engine::CanvasGroup> group = &callGroup;
    engine::Ref<engine::Transform> callTransform = &call.transform();
    // The animations can outlive the objects they move, so they capture Refs and return when the
    // target is gone.
    timer.m_Animations.push_back([callTransform] {
        engine::Transform* t = callTransform.Get();
        if (!t) return;
        // Ends a pop still running from the previous mark, so that two tweens never fight over one
        // scale.
        engine::Tween::Kill(*t);
        engine::Tween::Scale(*t, 1.0f, 0.35f).SetFrom(engine::Vector3(0.5f)).SetEase(engine::Ease::OutBack);
    });
    // Runs beside the pop on a different target, the group, so killing its tweens leaves the scale
    // alone.
    timer.m_Animations.push_back([group] {
        engine::CanvasGroup* g = group.Get();
        if (!g) return;
        engine::Tween::Kill(*g);
        // Gives the tween a getter and a setter for the alpha; both check the Ref again because
        // they run on later frames.
        engine::TweenTarget<float> alpha{group, [group] { return group ? group->alpha() : 0.0f; },
                                         [group](const float& a) {
                                             if (group) group->SetAlpha(a);
                                         }};
        engine::Tween::Fade(alpha, 1, 0.15f);
        // Both fades start counting now: in by 0.15 s, held until 1.6 s, out by 2.0 s. The delay
        // must stay longer than the first fade, or the two would overlap on the same alpha.
        engine::Tween::Fade(alpha, 0, 0.4f).SetDelay(1.6f);
    });

    // The player's share of the field under the clock: a name plate's bar, without the name.
    engine::GameObject& bestObject = scene.CreateGameObject("BestScore");
    bestObject.transform().SetParent(&pill.transform(), false);
    // BuildNamePlate has to leave a RectTransform and a PlayerOSDUI on the object: both are
    // dereferenced below without a check.
    BuildNamePlate(bestObject);
    engine::RectTransform& best = *bestObject.GetComponent<engine::RectTransform>();
    // Anchored to the pill's bottom edge but hung from its own top edge, so a positive y of 52
    // lifts the plate's top into the pill.
    best.SetAnchors({0.5f, 0}, {0.5f, 0});
    best.SetPivot({0.5f, 1});
    best.SetAnchoredPosition({-22, 52}); // the bar sits 22 right of the plate's middle, beside the badge
    auto& bestPlate = *bestObject.GetComponent<PlayerOSDUI>();
    if (engine::Text* name = bestPlate.m_Name.Get()) name->gameObject().SetActive(false);
    // Switches off the level text's parent and not just the text, so that the badge around the
    // number goes too.
    if (engine::Text* level = bestPlate.m_Level.Get())
        level->transform().parent()->gameObject().SetActive(false);

    auto& screen = holder.gameObject().AddComponent<GamePlayUI>();
    screen.rootView = &view.gameObject();
    screen.timer = &timer;
    screen.m_BestScore = &bestPlate;
    // Last, now that every reference the screen uses is in place.
    holder.gameObject().SetActive(true);
    return screen;
}

// [SECTION] pause popup

void BuildPausePopup(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& holder = kit::Fill(scene, "PausePopup", canvas);
    holder.gameObject().SetActive(false);
    // The popup component sits on the holder above this root, so hiding the root leaves the
    // component active to open it again.
    engine::RectTransform& root = kit::Fill(scene, "Root", holder);
    kit::Dim(scene, root, 0.6f, true);
    engine::RectTransform& column = Column(scene, root);
    engine::RectTransform& panel =
        kit::Panel(scene, "Panel", column, kMiddle, {800, 620}, {0, 0}, kit::Rgb(0xFFFFFF), 64);
    kit::Label(scene, "Title", panel, kTop, {760, 170}, {0, -40}, "paused", 110, kit::Rgb(0x1E2A44),
               kit::Rgb(0xFFFFFF), 0);
    // The pause sign is two plain bars in a 120 by 120 box: each is 40 wide and held to its own
    // side, which leaves a gap of 40.
    engine::RectTransform& bars = kit::Box(scene, "Bars", panel, kMiddle, {120, 120}, {0, 30});
    kit::Image(kit::Box(scene, "Left", bars, {0, 0.5f}, {40, 120}), kit::Rgb(0x47B5FF), 14);
    kit::Image(kit::Box(scene, "Right", bars, {1, 0.5f}, {40, 120}), kit::Rgb(0x47B5FF), 14);
    engine::Button& resume = kit::BigButton(scene, "Continue", panel, {0.5f, 0}, {580, 180}, {0, 56},
                                            "continue", kit::Rgb(0x3DD36A), kit::Rgb(0x23A14C));
    auto& popup = holder.gameObject().AddComponent<PausePopup>();
    popup.root = &root.gameObject();
    popup.continueButton = &resume;
    holder.gameObject().SetActive(true);
}

// [SECTION] skin screen

// Over the menu, with its open button in the menu's slot; it stays still while the menu is busy.
void BuildSkinScreenOverMenu(engine::Scene& scene, engine::RectTransform& canvas, MainMenuUI& menu) {
    // Without a slot for the open button there would be no way into the screen, so none of it is
    // built.
    if (!menu.SkinButtonSlot) return;
    engine::RectTransform& holder = kit::Fill(scene, "SkinScreenHolder", canvas);
    // The two callbacks below are kept by the skin screen and asked later. Through the Ref they
    // answer false, meaning not busy, once the menu is gone.
    engine::Ref<MainMenuUI> ref = &menu;
    BuildSkinScreen(
        scene, Column(scene, holder), menu.elementsRoot ? &menu.elementsRoot->gameObject() : nullptr,
        *menu.SkinButtonSlot,
        [ref] {
            // The level list is read through the menu on each call, so a list that is missing or
            // replaced later is handled.
            MainMenuLevels* levels = ref ? ref->mainMenuLevels.Get() : nullptr;
            return levels && levels->IsMoving();
        },
        [ref] { return ref && ref->AllocatingPlants(); });
}

// [SECTION] overlays

WindowUI& BuildLoading(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& holder = kit::Fill(scene, "LoadingScreen", canvas);
    holder.gameObject().SetActive(false);
    engine::RectTransform& view = kit::Fill(scene, "View", holder);
    // An opaque fill over the whole canvas, where the waiting screen only dims, so nothing of a
    // field being swapped shows through.
    kit::Image(view, kit::Rgb(0x47B5FF));
    kit::Label(scene, "Text", Column(scene, view), kMiddle, {1000, 160}, {0, 0}, "loading", 96, {1, 1, 1, 1});
    auto& screen = holder.gameObject().AddComponent<LoadingScreen>();
    screen.rootView = &view.gameObject();
    holder.gameObject().SetActive(true);
    return screen;
}

WindowUI& BuildWaiting(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& holder = kit::Fill(scene, "WaitingScreen", canvas);
    holder.gameObject().SetActive(false);
    engine::RectTransform& view = kit::Fill(scene, "View", holder);
    kit::Dim(scene, view, 0.6f, true);
    engine::RectTransform& column = Column(scene, view);
    auto& screen = holder.gameObject().AddComponent<WaitingScreen>();
    const unsigned colours[] = {0x3DD36A, 0xFFD23F, 0xFF8A1F, 0xFF5A4E, 0x47B5FF};
    for (int i = 0; i < 5; ++i) {
        // The offsets are -192, -96, 0, 96 and 192: the row is centred, and bars 64 wide stand 32
        // apart.
        engine::RectTransform& bar =
            kit::Box(scene, "Column", column, kMiddle, {64, 160}, {static_cast<float>(i - 2) * 96, 40});
        // With the pivot at the foot, scaling a bar moves its top and leaves the row standing on
        // one line.
        bar.SetPivot({0.5f, 0});
        kit::Image(bar, kit::Rgb(colours[i]), 32);
        // Kept in order from left to right, so the screen can animate the bars by index.
        screen.columns.emplace_back(&bar.transform());
    }
    kit::Label(scene, "Text", column, kMiddle, {1000, 140}, {0, -90}, "pleaseWait", 72, {1, 1, 1, 1});
    screen.rootView = &view.gameObject();
    holder.gameObject().SetActive(true);
    return screen;
}

void BuildSplashAndCounter(engine::Scene& scene, engine::RectTransform& canvas) {
    // The splash is filled and active from the start, so it covers the canvas until something
    // switches it off.
    engine::RectTransform& splash = kit::Fill(scene, "Splash", canvas);
    kit::Image(splash, kit::Rgb(0x47B5FF));
    kit::Label(scene, "Name", Column(scene, splash), kMiddle, {1000, 220}, {0, 0}, "", 160,
               kit::Rgb(0xFFD23F))
        .SetText("Cropline");
    // The blocker lives on an object of its own, so switching the splash off does not deactivate
    // the blocker with it.
    scene.CreateGameObject("SplashBlocker").AddComponent<SplashOverlayBlocker>().root = &splash.gameObject();

    // A debugging aid, off unless switched on.
    engine::Text& rate =
        kit::Label(scene, "FPS", canvas, {1, 1}, {140, 60}, {-10, -10}, "", 40, {1, 1, 1, 1});
    rate.SetAlignment(engine::TextAlignment::Right);
    rate.gameObject().AddComponent<FPSCounter>().text = &rate;
    // The counter component is on the label itself, so while the label is inactive the counter
    // does not run either.
    rate.gameObject().SetActive(false);

    // Over everything: the banner that says the progress could not be written.
    engine::RectTransform& column = Column(scene, canvas);
    engine::RectTransform& banner =
        kit::Panel(scene, "SaveNotice", column, kTop, {1000, 230}, {0, -200}, kit::Rgb(0xFF5A4E), 40);
    kit::Label(scene, "Title", banner, kTop, {940, 110}, {0, -18}, "saveFailed", 62, {1, 1, 1, 1});
    engine::Text& reason =
        kit::Label(scene, "Reason", banner, {0.5f, 0}, {940, 80}, {0, 22}, "", 36, {1, 1, 1, 0.92f});
    // The reason is free text of unknown length, hence the wrapping.
    reason.SetWrap(true);
    // Unlike the FPS counter, the notice is on a separate, active object: it has to keep running
    // while its banner is hidden in order to show it.
    auto& notice = scene.CreateGameObject("SaveNotice").AddComponent<SaveNotice>();
    // The root is the banner's parent, so everything drawn under that parent appears and
    // disappears together.
    notice.root = &banner.transform().parent()->gameObject();
    notice.reasonText = &reason;
    notice.root->SetActive(false);
}

} // namespace flowscreens

// [SECTION] the manager

void BuildFlowScreens(engine::Scene& scene, ScreenScene& screens, GameScene& built) {
    // With no screens canvas there is nothing to build on, and the scene gets no UIManager either.
    if (!screens.screens) return;
    engine::RectTransform& canvas = screens.screens->rectTransform();
    // The order of the builders is the order of the children under the canvas, and later ones lie
    // over earlier ones: the skin screen over the menu, the popup and overlays over the match
    // screens, the splash and the save banner on top. Moving a call changes what covers what.
    MainMenuUI& menu = flowscreens::BuildMainMenu(scene, canvas, built);
    flowscreens::BuildSkinScreenOverMenu(scene, canvas, menu);
    GamePlayUI& gamePlay = flowscreens::BuildGamePlay(scene, canvas);
    ReviveScreen& revive = flowscreens::BuildRevive(scene, canvas);
    std::vector<GameOverBaseUI*> results = flowscreens::BuildResults(scene, canvas);
    flowscreens::BuildPausePopup(scene, canvas);
    WindowUI& loading = flowscreens::BuildLoading(scene, canvas);
    WindowUI& waiting = flowscreens::BuildWaiting(scene, canvas);
    flowscreens::BuildSplashAndCounter(scene, canvas);

    auto& manager = scene.CreateGameObject("UIManager").AddComponent<UIManager>();
    manager.gamePlayHUD = &gamePlay;
    manager.loadingScreen = &loading;
    manager.waitingScreen = &waiting;
    // The clock, loading and waiting screens have fields of their own above; the menu and the
    // revive screen go into the general list.
    manager._allScreens.emplace_back(&menu);
    manager._allScreens.emplace_back(&revive);
    manager.gameObject().AddComponent<EscapeNavigator>();

    // Nobody at the controls: the autopilot answers the screens through their buttons.
    Autopilot* pilot = scene.FindObjectOfType<Autopilot>();
    // The pilot must already be in the scene when this runs; one added later would find no
    // ScreenAutopilot.
    if (!pilot || !screens.ui) return;
    auto& answers = scene.CreateGameObject("ScreenAutopilot").AddComponent<ScreenAutopilot>();
    answers.ui = screens.ui;
    answers.revive = &revive;
    for (GameOverBaseUI* result : results) answers.results.emplace_back(result);
    answers.menu = &menu;
    engine::Ref<ScreenAutopilot> ref = &answers;
    // Links the driving autopilot to the screens. The answer is false when the screen autopilot is
    // gone or TapRevive reports false.
    pilot->answerRevive = [ref] { return ref && ref->TapRevive(); };
}

} // namespace game
