/*
 * Puts process-wide static state back to its starting values, in two depths. Reset runs
 * ResetForScene first and then resets what belongs to a whole run, so a store added to the scene
 * list is covered at program start as well. The calls only clear and build nothing, so they belong
 * before the next scene's objects are made, which would otherwise lose what they had registered.
 */
#include "game/content/ProcessState.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/tween/Tween.h"
#include "game/field/ResourcesSystem.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/ComponentLookup.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/HarvesterObjSystem.h"
#include "game/opponents/HarvesterSpawner.h"
#include "game/presentation/CultureManager.h"
#include "game/presentation/HarvesterVisibility.h"
#include "game/presentation/LocalizationLoader.h"
#include "game/presentation/VisibilitySystem.h"
#include "game/presentation/audio/AudioObject.h"
#include "game/presentation/audio/SoundSystem.h"
#include "game/progress/GameData.h"
#include "game/records/GameFlow.h"
#include "game/records/SettingsManager.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/osd/OSDManager.h"
#include "game/ui/screens/BackStack.h"

namespace game {

void ProcessState::ResetForScene() {
    engine::FrameLoop::ResetClock();
    engine::Dispatcher::Reset();
    engine::Input::Reset();
    engine::Tween::Reset();
    UpdateSystem::ResetForTests();
    PoolingExt::ResetForTests();
    TemplateRegistry::Clear();
    ComponentLookup::ClearCache();
    SettingsManager::ResetForTests();
    GameFlow::ResetMatchRunning();
    ResourcesSystem::ResetForTests();
    HarvesterObjSystem::Cleanup();
    // Replaced as a whole by its default value, so nothing set for the last scene is left in it.
    HarvesterMachine::services = {};
    SkinSystem::ResetForTests();
    HarvesterSpawner::AllPlayers.clear();
    HarvesterSpawner::PlayerIndexLookup.clear();
    VisibilitySystem::ResetForTests();
    HarvesterVisibility::ResetForTests();
    LocalizationLoader::ResetForTests();
    LocalizedText::ResetWarnings();
    OSDManager::RegisteredPlayers.clear();
    BackStack::Reset();
    // Keyed by plant kinds of the scene that is gone.
    SoundSystem::PitchAdjustments.clear();
    AudioObject::TimeScale = 1;
}

void ProcessState::Reset(std::uint32_t seed) {
    ResetForScene();
    GameData::ResetForTests();
    CultureManager::ResetForTests();
    // Comes after the other resets, so a number drawn by one of them could not shift the sequence
    // that the seed starts.
    engine::Random::InitState(seed);
}

} // namespace game
