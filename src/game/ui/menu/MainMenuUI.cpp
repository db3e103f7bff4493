/*
 * Runs the main menu screen: a show lays out the field list, best bar, harvester and next-field
 * panel from the save record, then either counts the last match's harvest or waits for the splash.
 * A counted harvest enters the record at once and the icon flight merely shows it, so leaving
 * midway keeps the count. An opened field makes the list scroll there, and OnLevelSelected
 * finishes the opening when it settles. OnShowBegin blocks input, and the end of the path taken
 * releases it. The first start waits for both OnStarted and the level settings.
 */
#include "game/ui/menu/MainMenuUI.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/framework/PoolingExt.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/records/MatchField.h"
#include "game/records/PlantData.h"
#include "game/ui/gameover/PlantIconUI.h"
#include "game/ui/menu/BestBarUI.h"
#include "game/ui/menu/HarvesterUI.h"
#include "game/ui/menu/MainMenuLevels.h"
#include "game/ui/menu/MenuLevel.h"
#include "game/ui/menu/NameValidator.h"
#include "game/ui/menu/PlantCollectedItem.h"
#include "game/ui/menu/PlantItemUI.h"
#include "game/ui/menu/SettingsPanel.h"
#include "game/ui/menu/UnlockNextFieldUI.h"
#include "game/ui/screens/UIManager.h"

namespace game {

namespace {
// A routine waits `seconds` of game time, a frame at a time.
#define MENU_WAIT(seconds)                                                                                   \
    for (float waited_ = 0; waited_ < (seconds); waited_ += engine::Time::deltaTime)                         \
        co_await engine::NextInvocation {}

// A dropped handle does not end what it holds: the one it replaces ends first.
void Replace(engine::Disposable& slot, engine::Disposable next) {
    slot.Dispose();
    slot = std::move(next);
}
} // namespace

void MainMenuUI::OnCreated() {
    // The settings may arrive before or after OnStarted; TryFirstStart is called from both places
    // and acts on the later one.
    Bind(Hub::SetupLevelSettings.Subscribe([this](LevelsSettings* settings) {
        _levelsSettings = settings;
        if (UnlockNextFieldUI* panel = unlockNextFieldUI.Get()) panel->levelsSettings = settings;
        TryFirstStart();
    }));
    // The count tells a start-up show from one after a match, and lets TakePendingResult recognise
    // a match it has already taken.
    Bind(Hub::GamePrepareEntered.Subscribe([this](const engine::Unit&) { ++_matchesStarted; }));
    if (playButton) Bind(playButton->onClick.Subscribe([this](const engine::Unit&) { OnPlayButtonClick(); }));
    if (engine::InputField* name = nameInputField.Get()) {
        name->characterFilter = [](char32_t cp) { return NameValidator::IsAllowed(cp); };
        Bind(name->onValueChanged.Subscribe([this](const std::string& text) { OnNameChanged(text); }));
        Bind(name->onEndEdit.Subscribe([this](const std::string& text) { OnNameEditEnded(text); }));
    }
}

void MainMenuUI::OnStarted() {
    _started = true;
    // The debug page is made after the screens: it is told of the menu once everything exists.
    if (DebugOptions* options = DebugOptions::Current()) {
        engine::Ref<MainMenuUI> self = this;
        // The debug page gets the menu just while it is the top screen, and null otherwise.
        options->mainMenu = [self]() -> IMainMenuDebug* {
            UIManager* screens = UIManager::Instance();
            return self && screens && screens->TopScreen() == self.Get() ? self.Get() : nullptr;
        };
    }
    TryFirstStart();
}

bool MainMenuUI::InputBlocked() const {
    return disableInputObj && disableInputObj->activeSelf();
}

int MainMenuUI::LastOpenLevelNumber() const {
    if (!_levelsSettings || _levelsSettings->LevelsCount() == 0) return 1;
    // A field the catalogue lacks counts as field 1, as it does for the unlock rules.
    const int number = _levelsSettings->GetLevelNumber(GameData::LastOpenLevel());
    return number < 1 ? 1 : std::min(number, _levelsSettings->LevelsCount());
}

void MainMenuUI::BlockInput() {
    if (disableInputObj) disableInputObj->SetActive(true);
}

void MainMenuUI::UnblockInput() {
    if (disableInputObj) disableInputObj->SetActive(false);
}

// [SECTION] showing

void MainMenuUI::TryFirstStart() {
    if (_firstStartDone || !_started || !_levelsSettings) return;
    _firstStartDone = true;
    ForgetMissingLastOpenField();
    if (MainMenuLevels* levels = mainMenuLevels.Get())
        levels->OnLevelSelected = [this] { OnLevelSelected(); };
    // The save record may already hold what the next field asks (harvested before an update, say).
    if (TryOpenNextField()) OpenNextField();
}

void MainMenuUI::FireMainMenuEntered() {
    // The shows at start-up, before any match, are not announced: the skin system has just picked
    // the player's look, and a second pick (and the player's harvester stepping out of the update
    // loop and back) would shift every draw of a seeded first match.
    if (_matchesStarted > 0) Hub::MainMenuEntered.Fire();
}

void MainMenuUI::ForgetMissingLastOpenField() {
    // A last open field the catalogue no longer has counts as field 1 (the catalogue's start has said
    // so in the log): the record forgets it, or every unlock would say it again.
    const std::string& last = GameData::LastOpenLevel();
    if (_levelsSettings && !last.empty() && _levelsSettings->GetLevelNumber(last) < 1)
        GameData::SetLastOpenLevel("");
}

void MainMenuUI::OnShowBegin() {
    ForgetMissingLastOpenField();
    FireMainMenuEntered();
    BlockInput();
    // An opening cut short by the last hide must not finish in this show.
    _onEndGotoLevelUnlock = nullptr;
    if (SettingsPanel* settings = settingsPanel.Get()) settings->ForceClose();

    const int lastOpen = LastOpenLevelNumber();
    ShowNextFieldPanel(lastOpen);
    Tint();

    if (engine::InputField* name = nameInputField.Get()) name->SetTextWithoutNotify(GameData::PlayerName());
    if (SettingsPanel* settings = settingsPanel.Get()) settings->RefreshIcons();

    const int field = FieldOfLastMatch(lastOpen);
    MainMenuLevels* levels = mainMenuLevels.Get();
    if (levels && _levelsSettings) {
        levels->Init(*_levelsSettings, field, lastOpen);
        // The best bar and the harvester below are anchored by this number, and OnLevelSelected
        // later compares against it to tell a real change of field.
        _prevLevelSelected = levels->SelectedLevel();
    }
    if (BestBarUI* bar = bestBar.Get()) {
        const LevelData* level =
            _levelsSettings ? _levelsSettings->GetLevelDataAt(_prevLevelSelected) : nullptr;
        bar->Init(level ? GameData::GetBestPercentOfLevel(level->LevelId) : 0);
        if (levels) levels->AnchorBestBar(*bar, _prevLevelSelected);
        bar->Show(false);
    }
    if (HarvesterUI* model = harvester.Get()) {
        if (levels) levels->AnchorHarvester(*model, _prevLevelSelected);
        model->Show(false, false);
        model->SetupReel();
    }

    TakePendingResult();
    if (_pendingScore >= 0) {
        Replace(_collectTimer, engine::Dispatcher::Timer(0.3f, [this] { CollectPlants(); }));
    } else {
        Replace(_splashWait, engine::Dispatcher::StartRoutine(engine::Phase::Frame, WaitForSplash()));
    }
}

void MainMenuUI::OnDestroy() {
    // The callbacks and routines behind these handles use this object, and dropping a handle would
    // not end them, so they are disposed by hand.
    for (engine::Disposable* d : {&_flight, &_splashWait, &_collectTimer, &_unblockTimer, &_playTimer})
        d->Dispose();
}

void MainMenuUI::OnHideBegin() {
    // The timer ends first, so CollectPlants cannot start in a hidden menu. If it has already run,
    // _pendingScore is -1 and the count below returns false. Otherwise _allocatingPlants is set to
    // make StopCollection announce a field that the count opened.
    _collectTimer.Dispose();
    // Left before the collection began (a match started at once): the result still counts.
    if (CountPendingResult()) _allocatingPlants = true;
    _splashWait.Dispose();
    _unblockTimer.Dispose();
    StopCollection();
}

void MainMenuUI::ShowNextFieldPanel(int lastOpen) {
    UnlockNextFieldUI* panel = unlockNextFieldUI.Get();
    if (!panel) return;
    const int count = LevelsSettings::Count(_levelsSettings);
    // With 5 fields, last open 4 shows the panel for field 5, and last open 5 hides it.
    panel->SetShown(lastOpen < count);
    if (lastOpen < count) panel->Init(lastOpen + 1);
}

void MainMenuUI::Tint() {
    if (UnlockNextFieldUI* panel = unlockNextFieldUI.Get()) panel->SetColor(_elementsColor);
    if (BestBarUI* bar = bestBar.Get()) bar->SetColor(_elementsColor);
    for (auto& image : imagesForColorize)
        if (image) image->SetColor(_elementsColor);
    for (auto& text : textsForColorize)
        if (text) text->SetColor(_elementsColor);
    for (auto& text : outlineTextsForColorize)
        if (text) text->SetUnderlayColor(_elementsColor);
}

int MainMenuUI::FieldOfLastMatch(int lastOpen) {
    MatchField* match = MatchField::Instance();
    // The conditional yields a temporary string, with or without a match, and binding it to a
    // const reference keeps it alive to the end of the function.
    const std::string& id = match ? match->CurrentLevelId() : std::string();
    if (id.empty() || !_levelsSettings) return lastOpen;
    const int number = _levelsSettings->GetLevelNumber(id);
    if (number >= 1) return number;
    if (_reportedMissingLevel != id) {
        _reportedMissingLevel = id;
        engine::Log::Warningf("MainMenuUI:: field \"{}\" of the last match is not in the catalogue; showing "
                              "field {}, the last open one",
                              id, lastOpen);
    }
    return lastOpen;
}

void MainMenuUI::TakePendingResult() {
    _pendingScore = -1;
    _pendingPlants.clear();
    MatchField* match = MatchField::Instance();
    // One match, one count, however often the menu shows before the next.
    if (!match || match->EarnedScore() < 0 || _resultTakenFor == _matchesStarted) return;
    _resultTakenFor = _matchesStarted;
    _pendingScore = match->EarnedScore();
    if (const PlantCountMap* plants = match->EarnedPlants())
        for (const auto& [plant, count] : *plants)
            if (plant && count > 0) _pendingPlants.push_back({plant, count});
    // The map's order changes from run to run; the panel's order does not.
    const LevelData* next =
        _levelsSettings ? _levelsSettings->GetLevelDataAt(LastOpenLevelNumber() + 1) : nullptr;
    // Plants the next field asks for rank by their place in its list; the others share 1 << 20 and
    // so come after them, ordered by id. With two plants asked for, the ranks are 0, 1 and then
    // 1048576 for the rest.
    auto rank = [next](const PlantData* plant) {
        if (next)
            for (std::size_t i = 0; i < next->unlockPlants.size(); ++i)
                if (next->unlockPlants[i].PlantData == plant) return static_cast<int>(i);
        return 1 << 20;
    };
    std::stable_sort(_pendingPlants.begin(), _pendingPlants.end(), [&](const Earned& a, const Earned& b) {
        const int ra = rank(a.plant), rb = rank(b.plant);
        return ra != rb ? ra < rb : a.plant->Id() < b.plant->Id();
    });
}

engine::Routine MainMenuUI::WaitForSplash() {
    while (splashFinished && !splashFinished()) co_await engine::NextInvocation{};
    // Without a splashFinished callback the loop ends at once and input opens on the routine's
    // first run.
    UnblockInput();
}

// [SECTION] collecting

void MainMenuUI::RefillBestBar() {
    BestBarUI* bar = bestBar.Get();
    if (!bar) return;
    const LevelData* level = _levelsSettings ? _levelsSettings->GetLevelDataAt(_prevLevelSelected) : nullptr;
    bar->Init(level ? GameData::GetBestPercentOfLevel(level->LevelId) : 0);
}

// Moves the pending harvest into the save record and tries to open the next field, returning
// whether anything was counted. It needs a result, at least one plant and a field left to open. On
// success the plants stay in _pendingPlants for the caller to clear, while a refusal clears them
// here.
bool MainMenuUI::CountPendingResult() {
    const bool counts = _pendingScore >= 0 && !_pendingPlants.empty() &&
                        LastOpenLevelNumber() < LevelsSettings::Count(_levelsSettings);
    // Cleared before anything is added, so a second call for the same result, from OnHideBegin
    // after CollectPlants, adds nothing.
    _pendingScore = -1;
    if (!counts) {
        _pendingPlants.clear();
        return false;
    }
    for (const Earned& e : _pendingPlants) GameData::AddHarvestedPlant(e.plant, e.count);
    _levelUnlocked = TryOpenNextField();
    return true;
}

void MainMenuUI::CollectPlants() {
    // Both values are taken before CountPendingResult, which can clear the plants and raise the
    // last open field. If field 2 was the last open and the count opens field 3, the icons must
    // still fly to the slots of field 3, which is lastOpen + 1.
    const int lastOpen = LastOpenLevelNumber();
    std::vector<Earned> earned = _pendingPlants;
    if (!CountPendingResult()) {
        RefillBestBar();
        if (BestBarUI* bar = bestBar.Get()) bar->Show(false);
        UnblockInput();
        return;
    }
    RefillBestBar();
    _pendingPlants.clear();
    _allocatingPlants = true;
    Replace(_flight, engine::Dispatcher::StartRoutine(engine::Phase::Frame,
                                                      FlyPlantIcons(lastOpen, std::move(earned))));
}

// Changes just the record and the gift state; the scroll and the LevelUnlocked signal are left to
// the caller. The last open number is read before the unlock, so lastOpen + 1 below is the field
// just opened.
bool MainMenuUI::TryOpenNextField() {
    if (!_levelsSettings) return false;
    const int lastOpen = LastOpenLevelNumber();
    if (!GameData::UnlockNextLevel(*_levelsSettings)) return false;
    const LevelData* opened = _levelsSettings->GetLevelDataAt(lastOpen + 1);
    if (opened && opened->HasSkinGroupToUnlock()) {
        // The harvester arrives as a gift box when the list settles on the new field, so the box
        // standing on the view is taken away to leave no second one.
        _playUnlockAnim = true;
        if (MainMenuLevels* levels = mainMenuLevels.Get())
            if (MenuLevel* view = levels->ViewFor(lastOpen + 1)) view->RemoveGift();
    }
    return true;
}

// The plants come by value, as the routine runs on over many frames after CollectPlants has
// returned. The record is already updated: this shows the harvest, one plant after another, and
// hands over to EndCollection.
engine::Routine MainMenuUI::FlyPlantIcons(int lastOpen, std::vector<Earned> earned) {
    const LevelData* next = _levelsSettings ? _levelsSettings->GetLevelDataAt(lastOpen + 1) : nullptr;
    UnlockNextFieldUI* panel = unlockNextFieldUI.Get();
    engine::RectTransform* root = iconRoot.Get();
    for (const Earned& e : earned) {
        // At most kMostIcons fly for a plant, while the slot's counter still gets the full amount.
        const int flyCount = std::clamp(e.count, 0, kMostIcons);
        PlantItemUI* slot = panel ? panel->SlotFor(e.plant) : nullptr;
        if (!slot || !next || !root || flyCount == 0) continue;
        int required = 0;
        for (const UnlockPlantInfo& need : next->unlockPlants)
            if (need.PlantData == e.plant) required = need.count;
        // The third argument is the time between the first and the last icon's start: 5 icons span
        // 4 periods.
        slot->SetupPlantCount(e.count, required, kIconPeriod * static_cast<float>(flyCount - 1), kFlightTime);
        slot->IncreaseCounter();

        const engine::Transform& spawnAt = harvester ? harvester->transform() : root->transform();
        const engine::Transform& slotAt = slot->icon ? slot->icon->transform() : slot->transform();
        for (int i = 0; i < flyCount; ++i) {
            // Placed afresh for every icon: the list may still be settling under them.
            const engine::Vector3 from = root->transform().InverseTransformPoint(spawnAt.position());
            const engine::Vector3 to = root->transform().InverseTransformPoint(slotAt.position());
            PlantCollectedItem* icon =
                iconTemplate ? PoolingExt::Pool<PlantCollectedItem>(*iconTemplate) : nullptr;
            if (icon) {
                icon->transform().SetParent(&root->transform(), false);
                icon->transform().SetLocalScale({1, 1, 1});
                icon->transform().SetLocalRotation(engine::math::Identity);
                const float dx = static_cast<float>(_random.Range(-7, 7)) * iconSpread;
                icon->SetPlant(e.plant);
                icon->Fly({from.x + dx, from.y}, {to.x, to.y}, kFlightTime);
                // Landed icons leave the list here, so it does not grow through a long harvest and
                // StopCollection finds those still under way.
                _flyingIcons.erase(std::remove_if(_flyingIcons.begin(), _flyingIcons.end(),
                                                  [](const auto& r) { return !r || !r->Flying(); }),
                                   _flyingIcons.end());
                _flyingIcons.emplace_back(icon);
            }
            MENU_WAIT(kIconPeriod);
        }
        MENU_WAIT(0.1f);
    }
    MENU_WAIT(1.0f);
    // Refreshed for the field just collected for; if that field opened, OpenNextField moves the
    // panel on to the one after it.
    if (panel) panel->Init(lastOpen + 1);
    EndCollection();
}

void MainMenuUI::EndCollection() {
    _allocatingPlants = false;
    if (_levelUnlocked) {
        // Input stays blocked on this branch until the opening has settled or finds no further
        // field.
        _levelUnlocked = false;
        OpenNextField();
    } else {
        UnblockInput();
    }
}

void MainMenuUI::StopCollection() {
    // The routine ends first, so that no further icons leave once the list is cleared.
    _flight.Dispose();
    for (auto& icon : _flyingIcons)
        if (icon && icon->Flying()) icon->Decommission();
    _flyingIcons.clear();
    for (auto& slot : unlockNextFieldUI ? unlockNextFieldUI->slots : std::vector<engine::Ref<PlantItemUI>>{})
        if (slot) slot->StopCounter();
    if (!_allocatingPlants) return;
    // Left in the middle: the field opened in the save record still has to be announced.
    _allocatingPlants = false;
    if (_levelUnlocked && _levelsSettings) {
        _levelUnlocked = false;
        const int opened = LastOpenLevelNumber();
        if (opened < _levelsSettings->LevelsCount())
            if (LevelData* level = _levelsSettings->GetLevelDataAt(opened)) Hub::LevelUnlocked.Fire(level);
    }
}

// [SECTION] opening the next field

void MainMenuUI::OpenNextField() {
    _onEndGotoLevelUnlock = [this] { OnOpeningSettled(); };
    const int opened = LastOpenLevelNumber();
    const int count = LevelsSettings::Count(_levelsSettings);
    // GotoLevel takes an index from 0, hence opened - 1. It starts a scroll even when that field
    // is already selected, so the list settles and the action stored above runs.
    if (MainMenuLevels* levels = mainMenuLevels.Get()) levels->GotoLevel(opened - 1);
    // With the last field open there is no next one to collect for, so the panel goes and input
    // returns without waiting for the scroll.
    if (opened >= count) {
        if (UnlockNextFieldUI* panel = unlockNextFieldUI.Get()) panel->SetShown(false);
        UnblockInput();
        return;
    }
    ShowNextFieldPanel(opened);
    if (LevelData* level = _levelsSettings->GetLevelDataAt(opened)) Hub::LevelUnlocked.Fire(level);
}

void MainMenuUI::OnOpeningSettled() {
    _onEndGotoLevelUnlock = nullptr;
    if (MainMenuLevels* levels = mainMenuLevels.Get()) levels->GrowPlant(LastOpenLevelNumber());
    Replace(_unblockTimer, engine::Dispatcher::Timer(0.3f, [this] { UnblockInput(); }));
}

// [SECTION] the list settles

void MainMenuUI::OnLevelSelected() {
    MainMenuLevels* levels = mainMenuLevels.Get();
    if (!levels) return;
    const int selected = levels->SelectedLevel();
    if (selected != _prevLevelSelected) {
        _prevLevelSelected = selected;
        if (BestBarUI* bar = bestBar.Get()) {
            const LevelData* level = _levelsSettings ? _levelsSettings->GetLevelDataAt(selected) : nullptr;
            bar->Init(level ? GameData::GetBestPercentOfLevel(level->LevelId) : 0);
            bar->Hide();
            // Anchoring sets the bar's scale to 0, so it comes between Hide and Show.
            levels->AnchorBestBar(*bar, selected);
            bar->Show(true);
        }
        const int lastOpen = LastOpenLevelNumber();
        if (selected <= lastOpen)
            if (HarvesterUI* model = harvester.Get()) {
                model->Hide();
                levels->AnchorHarvester(*model, selected);
                // The drop is animated once more than one field is open. The gift flag is used up
                // by this arrival, so later changes of field bring the harvester without a box.
                model->Show(lastOpen > 1, _playUnlockAnim);
                _playUnlockAnim = false;
            }
    }
    // Run even when the list settles where it was, so an opening never waits for ever.
    if (_onEndGotoLevelUnlock) {
        // Moved out and cleared before the call, because OnOpeningSettled clears the member itself
        // and would destroy the function while it runs.
        auto action = std::move(_onEndGotoLevelUnlock);
        _onEndGotoLevelUnlock = nullptr;
        action();
    }
}

// [SECTION] play and the name

void MainMenuUI::OnPlayButtonClick() {
    Hub::PlayBtnClick.Fire();
    BlockInput();
    MainMenuLevels* levels = mainMenuLevels.Get();
    const int lastOpen = LastOpenLevelNumber();
    int field = levels ? levels->SelectedLevel() : lastOpen;
    // With field 5 selected and 3 the last open, the list scrolls to index 2 and field 3 is
    // played. The loading screen then waits for the timer, leaving the scroll in view; for an open
    // field it appears at once.
    if (field > lastOpen) {
        if (levels) levels->GotoLevel(lastOpen - 1);
        field = lastOpen;
    } else {
        UIManager::ShowLoadingScreen();
    }
    const LevelData* level = _levelsSettings ? _levelsSettings->GetLevelDataAt(field) : nullptr;
    // Set ahead of the timer, so the chosen field is known when startGame runs half a second
    // later.
    if (level && setCurrentLevelId) setCurrentLevelId(level->LevelId);
    Replace(_playTimer, engine::Dispatcher::Timer(0.5f, [this] {
                UIManager::ShowLoadingScreen();
                if (startGame) startGame();
            }));
}

void MainMenuUI::OnNameChanged(const std::string& text) {
    if (NameValidator::IsValid(text)) return;
    // Written back without a notification, or this handler would be called again by its own
    // change.
    if (engine::InputField* name = nameInputField.Get())
        name->SetTextWithoutNotify(NameValidator::Filter(text));
}

void MainMenuUI::OnNameEditEnded(const std::string& text) {
    engine::InputField* name = nameInputField.Get();
    std::string kept = NameValidator::Filter(text);
    // A name with nothing left falls back to the saved one, so a blank entry does not replace it.
    if (NameValidator::IsBlank(kept)) kept = GameData::PlayerName();
    if (name) name->SetTextWithoutNotify(kept);
    GameData::SetPlayerName(std::move(kept));
}

// [SECTION] debug

void MainMenuUI::UnlockNextLevel() {
    if (!_levelsSettings || _allocatingPlants) return;
    const int lastOpen = LastOpenLevelNumber();
    if (lastOpen >= _levelsSettings->LevelsCount()) return;
    GameData::DebugUnlockNextLevel(*_levelsSettings);
    const LevelData* opened = _levelsSettings->GetLevelDataAt(lastOpen + 1);
    if (opened && opened->HasSkinGroupToUnlock()) {
        _playUnlockAnim = true;
        if (MainMenuLevels* levels = mainMenuLevels.Get())
            if (MenuLevel* view = levels->ViewFor(lastOpen + 1)) view->RemoveGift();
    }
    BlockInput();
    OpenNextField();
}

void MainMenuUI::LevelUnlockDebug() {
    RunTestCollection(false);
}

void MainMenuUI::LevelUnlockRandomDebug() {
    RunTestCollection(true);
}

void MainMenuUI::RunTestCollection(bool randomAmounts) {
    if (!_levelsSettings || _allocatingPlants) return;
    const LevelData* next = _levelsSettings->GetLevelDataAt(LastOpenLevelNumber() + 1);
    if (!next) return;
    // A score of 0 passes as a result, so the harvest takes the normal path through CollectPlants
    // and is really added to the save record. If no demand is usable the list stays empty, and
    // CollectPlants refills the bar and unblocks input.
    _pendingScore = 0;
    _pendingPlants.clear();
    for (const UnlockPlantInfo& need : next->unlockPlants) {
        if (!need.PlantData || need.count < 1) continue;
        _pendingPlants.push_back(
            {need.PlantData, randomAmounts ? _random.Range(1, need.count + 1) : need.count});
    }
    BlockInput();
    CollectPlants();
}

#undef MENU_WAIT

} // namespace game
