// The screens' parts on their own: the round's clock, the screen manager's start-up gate and stack,
// the harvest panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ProcessState.h"
#include "game/presentation/CultureManager.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"
#include "game/ui/gameover/GOHarvestPanelUI.h"
#include "game/ui/gameover/GOPlantItemUI.h"
#include "game/ui/hud/GameTimerUI.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/WindowUI.h"

using namespace game;

namespace {

// Each test runs in a scene of its own that is also the active one. The process-wide state is
// reset before the scene is made and again after it is gone, so nothing a test leaves there
// reaches the next.
class ScreenPartsTest : public ::testing::Test {
protected:
    ScreenPartsTest() {
        engine::Log::SetConsoleSink(false);
        ProcessState::Reset(1);
        // The callouts are compared with English text, so the language is fixed here.
        CultureManager::SetLanguage("en-US");
        scene = std::make_unique<engine::Scene>("Parts");
        engine::Scene::SetActive(scene.get());
    }
    ~ScreenPartsTest() override {
        // The scene goes first, so its components are torn down before the process-wide state they
        // use is reset; clearing the active scene then keeps it from pointing at a destroyed one.
        scene.reset();
        engine::Scene::SetActive(nullptr);
        ProcessState::Reset(1);
    }
    engine::Text& NewText(const char* name) {
        return engine::RectTransform::Create(*scene, name).gameObject().AddComponent<engine::Text>();
    }
    std::unique_ptr<engine::Scene> scene;
};

// The smallest screen the manager can open: it answers to the main menu's type and counts how
// often a show begins.
class MenuScreen : public WindowUI {
public:
    using WindowUI::WindowUI;
    EScreenType ScreenType() const override { return EScreenType::MainMenuScreen; }
    int shows = 0;

protected:
    void OnShowBegin() override { ++shows; }
};

} // namespace

TEST_F(ScreenPartsTest, TheClockReadsMinutesAndSecondsAndCallsOutEachThresholdOnce) {
    auto& timer = scene->CreateGameObject("Timer").AddComponent<GameTimerUI>();
    timer._minutesText = &NewText("Minutes");
    timer._secondsText = &NewText("Seconds");
    timer.m_LastSecText = &NewText("Last");
    // A threshold is reached when the time left is at or below it: 10.5 is too early for 10, while
    // 10.0 calls it out.
    timer.m_LastSeconds = {10, 5, 3};
    int animations = 0;
    timer.m_Animations.push_back([&] { ++animations; });
    timer.SetTimer(120);
    struct Case {
        float left;
        const char* clock;
        const char* callout;
        int animations;
    };
    // The clock drops the fraction: 95.4 is 95 whole seconds, or 1 × 60 + 35. The callout names
    // the threshold passed and not the time left, so 2.0 reads "3 seconds left!", and it stays up
    // until the next one.
    const Case cases[] = {
        {95.4f, "01:35", "", 0},
        {10.5f, "00:10", "", 0},
        {10.0f, "00:10", "10 seconds left!", 1},
        {9.0f, "00:09", "10 seconds left!", 1},
        {5.2f, "00:05", "10 seconds left!", 1},
        {4.9f, "00:04", "5 seconds left!", 2},
        {2.0f, "00:02", "3 seconds left!", 3},
        {0.4f, "00:00", "3 seconds left!", 3},
    };
    // The cases share one timer and must run downwards, since each expects the callouts already
    // made before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        timer.UpdateTime(c.left);
        EXPECT_EQ(timer._minutesText->text() + ":" + timer._secondsText->text(), c.clock);
        EXPECT_EQ(timer.m_LastSecText->text(), c.callout);
        EXPECT_EQ(animations, c.animations);
    }
}

// The manager waits for both the settings and the skins, in either order, and starts once.
TEST_F(ScreenPartsTest, TheScreenManagerStartsOnceWhenSettingsAndSkinsAreBothReady) {
    for (bool settingsFirst : {true, false}) {
        SCOPED_TRACE(settingsFirst);
        auto& holder = scene->CreateGameObject("Menu");
        // The holder stays inactive until its view is wired, so the screen first becomes active
        // with rootView set.
        holder.SetActive(false);
        auto& view = scene->CreateGameObject("View");
        view.transform().SetParent(&holder.transform());
        auto& menu = holder.AddComponent<MenuScreen>();
        menu.rootView = &view;
        holder.SetActive(true);
        auto& managerObject = scene->CreateGameObject("UIManager");
        auto& manager = managerObject.AddComponent<UIManager>();
        manager._allScreens.emplace_back(&menu);
        int starts = 0;
        // The start-up hides all screens once before it opens the menu, so this signal serves as
        // the count of starts.
        auto sub = Hub::HideAllScreens.Subscribe([&](const engine::Unit&) { ++starts; });

        (settingsFirst ? Hub::SettingsReady : Hub::SkinSystemReady).Fire();
        EXPECT_FALSE(manager.IsInitialized());
        EXPECT_FALSE(menu.IsActive());
        (settingsFirst ? Hub::SkinSystemReady : Hub::SettingsReady).Fire();
        // Both signals come a second time here; a manager that listened on would push starts past
        // 1.
        Hub::SettingsReady.Fire();
        Hub::SkinSystemReady.Fire();
        EXPECT_TRUE(manager.IsInitialized());
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(menu.IsActive());
        EXPECT_EQ(menu.shows, 1);

        UIManager::ShowScreen(EScreenType::MainMenuScreen);
        EXPECT_EQ(menu.shows, 1) << "the top screen is not shown again";
        UIManager::HideAllScreens();
        EXPECT_FALSE(menu.IsActive());
        EXPECT_EQ(manager.TopScreen(), nullptr);
        sub.Dispose();
        // The Hub's signals are shared by both passes, so this pass's manager has to be gone
        // before the next one fires them. It goes before the menu it refers to.
        scene->DestroyImmediate(managerObject);
        scene->DestroyImmediate(holder);
    }
}

TEST_F(ScreenPartsTest, TheHarvestPanelFillsItsSlotsInTheCountsOrderAndDropsWhatDoesNotFit) {
    auto& panel = scene->CreateGameObject("Panel").AddComponent<GOHarvestPanelUI>();
    for (int i = 0; i < 3; ++i) {
        auto& slot = engine::RectTransform::Create(*scene, "Slot").gameObject().AddComponent<GOPlantItemUI>();
        slot.countText = &NewText("Count");
        panel.slots.emplace_back(&slot);
    }
    PlantData kinds[4] = {PlantData("wheat"), PlantData("corn"), PlantData("carrot"), PlantData("tomato")};
    PlantCountMap earned;
    // The counts 2, 3, 4 and 5 all differ, so a slot filled from the wrong plant shows the wrong
    // text.
    for (int i = 0; i < 4; ++i) earned[&kinds[i]] = i + 2;

    panel.Init(&earned);
    EXPECT_EQ(panel.ShownCount(), 3);
    int slot = 0;
    // The map is keyed by address, so its order need not be wheat, corn, carrot, tomato. Walking
    // the same map gives the order the panel used; whichever plant comes fourth has no slot.
    for (const auto& [plant, count] : earned) {
        if (slot == 3) break;
        GOPlantItemUI& item = *panel.slots[static_cast<std::size_t>(slot++)];
        EXPECT_TRUE(item.gameObject().activeSelf());
        EXPECT_EQ(item.countText->text(), "x" + std::to_string(count)) << plant->Id();
    }

    // A null map is a valid "nothing earned": it also has to switch off the slots filled by the
    // call before.
    panel.Init(nullptr);
    EXPECT_EQ(panel.ShownCount(), 0);
    for (auto& s : panel.slots) EXPECT_FALSE(s->gameObject().activeSelf());
}
