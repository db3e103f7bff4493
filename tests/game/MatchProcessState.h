#pragma once
// The process-wide state that the match's pieces (harvesters, trucks, bots, skins, the save record)
// keep between scenes, put back as a fresh program has it, with the shared random source seeded.
#include <cstdint>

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
#include "game/progress/GameData.h"
#include "game/skins/SkinSystem.h"

namespace gametest {

inline void ResetMatchProcessState(std::uint32_t seed) {
    engine::FrameLoop::ResetClock();
    engine::Dispatcher::Reset();
    engine::Input::Reset();
    engine::Tween::Reset();
    engine::Random::InitState(seed);
    game::UpdateSystem::ResetForTests();
    game::PoolingExt::ResetForTests();
    game::TemplateRegistry::Clear();
    game::ResourcesSystem::ResetForTests();
    game::HarvesterObjSystem::Cleanup();
    game::ComponentLookup::ClearCache();
    game::HarvesterMachine::services = {};
    game::SkinSystem::ResetForTests();
    game::GameData::ResetForTests();
    game::HarvesterSpawner::AllPlayers.clear();
    game::HarvesterSpawner::PlayerIndexLookup.clear();
}

} // namespace gametest
