// The main menu in the whole game scene, worked by a finger through the engine's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/flow/IngameManager.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/ui/menu/MainMenuLevels.h"
#include "game/ui/menu/MainMenuUI.h"
#include "game/ui/screens/UIManager.h"

using namespace game;
using engine::Vector2;
using uitest::ScreensWorld;

namespace {

// The menu of a fresh game, its input open.
struct MenuWorld {
    ScreensWorld w;
    MainMenuUI* menu = nullptr;
    MenuWorld() {
        menu = w.Find<MainMenuUI>();
        w.RunUntil([this] { return menu && !menu->InputBlocked(); }, 2);
    }
    MainMenuLevels& List() { return *menu->mainMenuLevels; }
    LevelsSettings& Levels() { return *w.built.levels; }
    void Settle() {
        w.RunUntil([this] { return !List().IsMoving() && !menu->InputBlocked(); }, 10);
    }
};

} // namespace

TEST(MainMenuTest, PlayStartsTheSelectedOpenFieldAndALockedOneScrollsBackToTheLastOpen) {
    struct Case {
        int lastOpen, shown;
    };
    for (Case c : {Case{3, 2}, Case{3, 5}}) {
        SCOPED_TRACE(c.shown);
        MenuWorld m;
        GameData::SetLastOpenLevel(m.Levels().GetLevelDataAt(c.lastOpen)->LevelId);
        ASSERT_TRUE(m.menu->IsActive());
        m.List().GotoLevel(c.shown - 1);
        m.Settle();
        ASSERT_EQ(m.List().SelectedLevel(), c.shown);

        m.w.Press(*m.menu->playButton);
        const int expected = std::min(c.shown, c.lastOpen);
        m.w.RunUntil([&] { return m.w.gm->CurrentState() == GameState::GamePlay; }, 5);
        EXPECT_EQ(m.w.gm->CurrentState(), GameState::GamePlay);
        EXPECT_EQ(IngameManager::Instance()->CurrentLevelId(), m.Levels().GetLevelDataAt(expected)->LevelId);
        EXPECT_EQ(m.List().SelectedLevel(), expected);
    }
}
