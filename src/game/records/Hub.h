/*
 * Declares the signals through which parts of the game notify each other without holding
 * references to one another. The members are static inline, so the source files that include this
 * header share one object per signal. The template arguments fix what a firing passes to its
 * handlers, and an empty list means the event alone is the message.
 */
#pragma once
// The game-wide signals. They exist for the life of the process and are never reset between
// matches. Payloads are pointers to game objects, valid for the duration of the firing.
#include "game/framework/Signal.h"
#include "game/records/GameState.h"

namespace engine {
// A declaration is enough because SaveFailed passes a pointer; a handler that looks into the
// result needs the full type.
struct PrefsResult;
}

namespace game {

// Each signal's text repeats its member name. The compiler does not compare the two, so rename
// both together.
struct Hub {
    // Touch input
    static inline Signal<engine::Vector2> TapDown{"TapDown"};
    static inline Signal<engine::Vector2> TapHeld{"TapHeld"};
    // Carries no position, unlike TapDown and TapHeld. A handler that needs the point of release
    // must keep the last one it was given.
    static inline Signal<> TapUp{"TapUp"};
    static inline Signal<engine::Vector3> CameraFwdChanged{"CameraFwdChanged"};

    // Start-up
    static inline Signal<LevelsSettings*> SetupLevelSettings{"SetupLevelSettings"};
    static inline Signal<> SettingsReady{"SettingsReady"};

    // Harvesters
    static inline Signal<HarvesterMachine*> HarvesterSpawned{"HarvesterSpawned"};
    static inline Signal<HarvesterMachine*, HarvestResource*> ResourceGathered{"ResourceGathered"};
    static inline Signal<HarvesterMachine*> HarvesterExploded{"HarvesterExploded"};

    // Flow
    static inline Signal<> GameStarted{"GameStarted"};
    // The payload is a small value holding the reason, so a handler may keep it after the firing.
    static inline Signal<GameOverData> GameOver{"GameOver"};
    static inline Signal<> GamePrepareEntered{"GamePrepareEntered"};
    static inline Signal<GameState> GameplayEntered{"GameplayEntered"};
    static inline Signal<> HarvestersInitialized{"HarvestersInitialized"};
    static inline Signal<> GameplayExited{"GameplayExited"};
    static inline Signal<> ReviveEntered{"ReviveEntered"};
    static inline Signal<> ReviveCancelled{"ReviveCancelled"};
    static inline Signal<HarvesterMachine*> PlayerLevelUp{"PlayerLevelUp"};
    // The position travels by value beside the harvester pointer, so it can be stored even though
    // the pointer should not be.
    static inline Signal<HarvesterMachine*, engine::Vector3> SheafCollected{"SheafCollected"};
    static inline Signal<> Cleanup{"Cleanup"};
    static inline Signal<> StopAllMachines{"StopAllMachines"};
    static inline Signal<> ResetGameplayData{"ResetGameplayData"};
    // LeaderboardUpdated has the same payload type, so the compiler will not notice a handler
    // attached to the wrong one of the two.
    static inline Signal<const PlayerDataList*> PlayersAvailable{"PlayersAvailable"};
    static inline Signal<> PlayerRevived{"PlayerRevived"};
    static inline Signal<LevelData*> LevelUnlocked{"LevelUnlocked"};
    static inline Signal<SkinGroup*, SkinData*> GiftOpen{"GiftOpen"};
    static inline Signal<bool> PauseStateChanged{"PauseStateChanged"};
    static inline Signal<const PlantCountMap*> CollectedPlantsFinalized{"CollectedPlantsFinalized"};
    static inline Signal<bool> SFXMuteStateChanged{"SFXMuteStateChanged"};
    // The save record could not be written; the player must hear of it (the result names the cause).
    static inline Signal<const engine::PrefsResult*> SaveFailed{"SaveFailed"};

    // Screens and sounds
    static inline Signal<> PlayBtnClick{"PlayBtnClick"};
    static inline Signal<> PlantFlied{"PlantFlied"};
    // The list is const but its elements are not: a handler cannot add or remove entries, yet it
    // can change the plants they point to. Copy the entries to keep the list itself past the
    // firing.
    static inline Signal<const std::vector<PlantData*>*> SpawnedPlants{"SpawnedPlants"};
    static inline Signal<> HarvesterTransitionComplete{"HarvesterTransitionComplete"};
    static inline Signal<> GameOverPopupShown{"GameOverPopupShown"};
    static inline Signal<> HideAllScreens{"HideAllScreens"};
    static inline Signal<> MainMenuEntered{"MainMenuEntered"};
    static inline Signal<> SkinScreenOpened{"SkinScreenOpened"};
    static inline Signal<> SkinScreenClosed{"SkinScreenClosed"};
    static inline Signal<int> ScrollingToLevel{"ScrollingToLevel"};
    static inline Signal<const PlayerDataList*> LeaderboardUpdated{"LeaderboardUpdated"};
    static inline Signal<LeaderboardData*> WorldLeaderboardDataChanged{"WorldLeaderboardDataChanged"};
    static inline Signal<> RequestExitPopup{"RequestExitPopup"};
    static inline Signal<SkinGroup*, bool> ChangeSkinTo{"ChangeSkinTo"};
    static inline Signal<> SkinSystemReady{"SkinSystemReady"};
    static inline Signal<CellData*> PreviewSkinSwitched{"PreviewSkinSwitched"};
    static inline Signal<> ShowSkinPreview{"ShowSkinPreview"};
    static inline Signal<> HideSkinPreview{"HideSkinPreview"};
    static inline Signal<> ScrollSkinPreviewPrev{"ScrollSkinPreviewPrev"};
    static inline Signal<> ScrollSkinPreviewNext{"ScrollSkinPreviewNext"};
};

} // namespace game
