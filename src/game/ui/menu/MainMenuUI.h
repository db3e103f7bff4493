#pragma once
// The screen between matches: the field list with the player's harvester on the selected field, the
// field's best, the panel of plants the next field needs, the player's name, settings and play.
// Back from a match it counts the plants earned: they fly as icons from the harvester into the
// panel, and when the panel is complete the next field opens (the list scrolls to it, its crop grows
// and, when it brings a skin group, the harvester arrives as a gift that opens on the new skin).
//
// Input is blocked while it shows until the collection and opening are over; the play button blocks
// it again until the match starts. Everything here ticks in the engine's frame (routines, timers and
// tweens), never in the game's update loop.
//
// [SECTION] showing
// [SECTION] collecting
// [SECTION] opening the next field
// [SECTION] the list settles
// [SECTION] play and the name
// [SECTION] debug
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "engine/reactive/Routine.h"
#include "game/framework/CRandom.h"
#include "game/presentation/debug/DebugOptions.h"
#include "game/ui/screens/WindowUI.h"

namespace engine {
class Button;
class InputField;
class RectTransform;
class Text;
class UIImage;
} // namespace engine

namespace game {

class BestBarUI;
class BoostPlate;
class HarvesterUI;
class LevelsSettings;
class MainMenuLevels;
class PlantCollectedItem;
class PlantData;
class SettingsPanel;
class UnlockNextFieldUI;

class MainMenuUI : public WindowUI, public IMainMenuDebug {
public:
    explicit MainMenuUI(engine::GameObject& owner) : WindowUI(owner) {}

    static constexpr float kFlightTime = 0.4f;
    static constexpr float kIconPeriod = 0.05f;
    static constexpr int kMostIcons = 20;

    // Authored
    engine::Ref<MainMenuLevels> mainMenuLevels;
    engine::Ref<engine::InputField> nameInputField;
    engine::Ref<SettingsPanel> settingsPanel;
    engine::Ref<UnlockNextFieldUI> unlockNextFieldUI;
    std::vector<engine::Ref<engine::UIImage>> imagesForColorize;
    std::vector<engine::Ref<engine::Text>> textsForColorize;
    std::vector<engine::Ref<engine::Text>> outlineTextsForColorize;
    engine::Color _elementsColor{1, 1, 1, 1};
    engine::Ref<BestBarUI> bestBar;
    // Active: every press on the menu is taken and goes nowhere.
    engine::Ref<engine::GameObject> disableInputObj;
    engine::Ref<HarvesterUI> harvester;
    engine::Ref<BoostPlate> boostPlate;
    engine::Ref<engine::RectTransform> iconRoot;
    engine::Ref<const engine::Prefab> iconTemplate;
    // Reference pixels per step of the icons' sideways spread (a whole number from -7 to 6).
    float iconSpread = 1;
    engine::Ref<engine::Button> playButton;
    // The menu's own elements (everything but the field list), and the empty place the skin
    // screen's open button goes in.
    engine::Ref<engine::RectTransform> elementsRoot;
    engine::Ref<engine::RectTransform> SkinButtonSlot;

    // What the menu asks of the match's flow, which lives above it; set by the scene.
    std::function<void(const std::string& levelId)> setCurrentLevelId;
    std::function<void()> startGame;
    // Whether the platform's start-up splash has finished; unset, there is none.
    std::function<bool()> splashFinished;

    EScreenType ScreenType() const override { return EScreenType::MainMenuScreen; }

    // From the start of an icon flight to the end of its collection.
    bool AllocatingPlants() const { return _allocatingPlants; }
    bool InputBlocked() const;
    int PrevLevelSelected() const { return _prevLevelSelected; }
    LevelsSettings* Levels() const { return _levelsSettings; }
    // The number (from 1) of the last open field; an id the catalogue lacks counts as field 1.
    int LastOpenLevelNumber() const;

    void OnPlayButtonClick();
    // Counts the pending match result into the save record and flies it into the panel.
    void CollectPlants();

    // IMainMenuDebug
    void UnlockNextLevel() override;
    void LevelUnlockDebug() override;
    void LevelUnlockRandomDebug() override;

    void OnDestroy() override;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnShowBegin() override;
    void OnHideBegin() override;

private:
    struct Earned {
        PlantData* plant;
        int count;
    };

    void TryFirstStart();
    void ForgetMissingLastOpenField();
    void ShowNextFieldPanel(int lastOpen);
    void Tint();
    int FieldOfLastMatch(int lastOpen);
    void TakePendingResult();
    void BlockInput();
    void UnblockInput();
    engine::Routine WaitForSplash();
    void RefillBestBar();
    // Adds the pending result to the record and tries the next field; false when nothing counts.
    bool CountPendingResult();
    engine::Routine FlyPlantIcons(int lastOpen, std::vector<Earned> earned);
    void EndCollection();
    void StopCollection();
    bool TryOpenNextField();
    void OpenNextField();
    void OnOpeningSettled();
    void OnLevelSelected();
    void FireMainMenuEntered();
    void OnNameChanged(const std::string& text);
    void OnNameEditEnded(const std::string& text);
    void RunTestCollection(bool randomAmounts);

    int _prevLevelSelected = -1;
    std::function<void()> _onEndGotoLevelUnlock;
    bool _levelUnlocked = false;
    bool _playUnlockAnim = false;
    bool _allocatingPlants = false;
    bool _started = false;
    bool _firstStartDone = false;
    int _matchesStarted = 0;
    int _resultTakenFor = -1;
    LevelsSettings* _levelsSettings = nullptr;
    // The result the next collection counts: score below 0 when none is pending.
    float _pendingScore = -1;
    std::vector<Earned> _pendingPlants;
    std::vector<engine::Ref<PlantCollectedItem>> _flyingIcons;
    std::string _reportedMissingLevel;
    engine::Disposable _flight;
    engine::Disposable _splashWait;
    engine::Disposable _collectTimer;
    engine::Disposable _unblockTimer;
    engine::Disposable _playTimer;
    // The menu's own draws (icon spread, debug amounts): a seeded match's shared source stays as it was.
    CRandom _random{0x5EED};
};

} // namespace game
