/*
 * Hands out pooled bot harvesters, remembers which are out, and takes them back. The spawned list
 * decides what DespawnPlayer may return to the pool, while persistent bots are looked up in their
 * own list and only reset. Each way back stops and resets the bot before it is decommissioned.
 */
#include "game/opponents/AIPlayersManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/PoolingExt.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/TreeTicker.h"

namespace game {

namespace {

bool Contains(const std::vector<engine::Ref<HarvesterMachine>>& list, const HarvesterMachine* h) {
    // A null harvester must be ruled out first, or it would match an empty reference in the list.
    return h && std::any_of(list.begin(), list.end(), [h](const auto& r) { return r.Get() == h; });
}

} // namespace

HarvesterMachine* AIPlayersManager::SpawnMachine() {
    const engine::Prefab* botTemplate = _botTemplate.Get();
    if (!botTemplate) {
        engine::Log::Error("AIPlayersManager:: no bot template; no bot spawned");
        return nullptr;
    }
    HarvesterMachine* bot = PoolingExt::Pool<HarvesterMachine>(*botTemplate);
    if (!bot) {
        engine::Log::Error("AIPlayersManager:: could not take a bot from the pools");
        return nullptr;
    }
    if (_botTree) {
        TreeTicker* ticker = bot->GetComponent<TreeTicker>();
        if (!ticker) ticker = &bot->gameObject().AddComponent<TreeTicker>();
        // A bot reused from the pool already has its tree; setting it again would replace the one
        // it carries over between matches.
        if (!ticker->HasTree()) ticker->SetTree(*_botTree);
    }
    _spawned.emplace_back(bot);
    return bot;
}

void AIPlayersManager::DespawnPlayer(HarvesterMachine* player) {
    if (!player) return;
    if (IsPersistentBot(player)) {
        ResetPlayer(*player);
        return;
    }
    // A pooled bot leaves the list when it is handed back, so despawning it a second time ends
    // here instead of returning it to the pool twice.
    if (!IsSpawned(player)) return;
    ResetPlayer(*player);
    std::erase_if(_spawned, [player](const auto& r) { return r.Get() == player; });
    player->Decommission();
}

void AIPlayersManager::ResetPlayer(HarvesterMachine& player) {
    player.Stop();
    player.Reset();
}

bool AIPlayersManager::IsSpawned(const HarvesterMachine* player) const {
    return Contains(_spawned, player);
}

bool AIPlayersManager::IsPersistentBot(const HarvesterMachine* bot) const {
    return Contains(m_PersistentBots, bot);
}

void AIPlayersManager::DespawnAll() {
    // Taken out first: handing a bot back may run code that asks whether it is spawned.
    std::vector<engine::Ref<HarvesterMachine>> bots;
    bots.swap(_spawned);
    for (auto& ref : bots) {
        if (HarvesterMachine* bot = ref.Get()) {
            ResetPlayer(*bot);
            bot->Decommission();
        }
    }
}

void AIPlayersManager::RestartPersistentBots() {
    for (auto& ref : m_PersistentBots) {
        HarvesterMachine* bot = ref.Get();
        if (!bot) continue;
        bot->Stop();
        bot->Reset();
        // The bot's own transform becomes its spawn point before Run, so it restarts in place.
        bot->SetSpawnPoint(&bot->transform());
        bot->Run();
    }
}

} // namespace game
