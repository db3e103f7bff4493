/*
 * Runs a bot test field from one component: Start() loads the first level and keeps its bounds,
 * and Update() turns a held pointer into sheaves on the ground. SpawnAI() takes bots from the
 * roster, lists them and listens for their deaths; a death leads through OnAIDeath() to KillAI(),
 * which hands the bot back. The shorter SpawnSheaf() forms both end in the one that takes a
 * position and a radius.
 */
#include "game/presentation/debug/AIDebugManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/render/Camera.h"
#include "game/field/PlayField.h"
#include "game/field/Sheaf.h"
#include "game/field/SheafManager.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/AIPlayersManager.h"
#include "game/records/MatchField.h"

namespace game {

namespace {
// A held pointer asks for a drop at every update; this pause lets one through per timer run.
constexpr float kSheafSpawnerPause = 0.5f;

bool Contains(const std::vector<engine::Ref<HarvesterMachine>>& list, const HarvesterMachine* bot) {
    return std::any_of(list.begin(), list.end(), [bot](const auto& r) { return r.Get() == bot; });
}
} // namespace

AIDebugManager::AIDebugManager(engine::GameObject& owner) : engine::Component(owner) {
    WantUpdates(kUpdate);
}

void AIDebugManager::Start() {
    LoadLevel(1);
}

// The timer and the death subscriptions capture this, so they must not outlive the component.
void AIDebugManager::OnDestroy() {
    m_SheafSpawner.Dispose();
    _deaths.Dispose();
}

void AIDebugManager::LoadLevel(int level) {
    if (createLevel) createLevel(level);
    PlayField* field = m_IngameManager ? m_IngameManager->GetPlayField() : nullptr;
    if (!field) {
        engine::Log::Errorf("AIDebugManager:: level {} gave no field", level);
        return;
    }
    // Not reached when the load gave no field, so random drops then go on using the earlier
    // bounds.
    m_WorldBounds = field->GetWorldBounds();
}

engine::Transform* AIDebugManager::GetSpawnPoint() const {
    PlayField* field = m_IngameManager ? m_IngameManager->GetPlayField() : nullptr;
    if (!field || field->HarvesterSpawnDots().empty()) return nullptr;
    const auto& points = field->HarvesterSpawnDots();
    // Relies on the integer Range leaving out its upper end: with 3 points the index must be 0, 1
    // or 2.
    return points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].Get();
}

HarvesterMachine* AIDebugManager::SpawnAI() {
    HarvesterMachine* bot = m_AIManager ? m_AIManager->SpawnMachine() : nullptr;
    if (!bot) return nullptr;
    // A bot still listed is not subscribed again, or one explosion would call OnAIDeath() twice.
    if (!Contains(m_SpawnedAI, bot)) {
        m_SpawnedAI.emplace_back(bot);
        _deaths.Add(bot->OnPostExploded.Subscribe([this](HarvesterMachine* h) { OnAIDeath(h); }));
    }
    bot->Reset();
    bot->SetSpawnPoint(GetSpawnPoint());
    bot->Run();
    return bot;
}

void AIDebugManager::KillAI(HarvesterMachine* bot) {
    // A bot handed back may be taken again by someone else: only ours are ours to despawn.
    if (!bot || !Contains(m_SpawnedAI, bot)) return;
    if (m_AIManager) m_AIManager->DespawnPlayer(bot);
    // The sweep also removes refs that have become empty.
    std::erase_if(m_SpawnedAI, [bot](const auto& r) { return !r || r.Get() == bot; });
}

void AIDebugManager::OnAIDeath(HarvesterMachine* bot) {
    KillAI(bot);
}

void AIDebugManager::SpawnSheaf(const PlantData* type, int count) {
    const engine::Vector3 lo = m_WorldBounds.min(), hi = m_WorldBounds.max();
    const engine::Vector3 point(engine::Random::Range(lo.x, hi.x), 0, engine::Random::Range(lo.z, hi.z));
    SpawnSheaf(type, point, count, engine::Random::Range(m_MinSheafSpawnRadius, m_MaxSheafSpawnRadius));
}

void AIDebugManager::SpawnSheaf(const PlantData* type, const engine::Vector3& position, int count,
                                float radius) {
    if (!type || !m_SheafManager) return;
    // The count is a number of tries: when the manager gives no sheaf that turn is skipped, so
    // fewer may land.
    for (int i = 0; i < count; ++i) {
        Sheaf* sheaf = m_SheafManager->SpawnSheaf(*type);
        if (!sheaf) continue;
        // The offsets are drawn separately, so sheaves fill a square, not a circle: radius 2 gives
        // x and z each from -2 to 2.
        sheaf->SetPosition(position + engine::Vector3(engine::Random::Range(-radius, radius), 0,
                                                      engine::Random::Range(-radius, radius)));
    }
}

void AIDebugManager::SpawnSheaf(const engine::Vector3& position) {
    if (_sheafSpawnerRunning) return;
    _sheafSpawnerRunning = true;
    SpawnSheaf(m_SheafType, position, m_SpawnCount, m_SpawnRadius);
    m_SheafSpawner = engine::Dispatcher::Timer(kSheafSpawnerPause, [this] { _sheafSpawnerRunning = false; });
}

void AIDebugManager::Update() {
    // A press the console (or a widget) took is not aimed at the field.
    if (!engine::Input::GetMouseButton(0) || engine::Input::PointerClaimed() || !m_Camera) return;
    const engine::Ray ray = m_Camera->ScreenPointToRay(engine::Input::mousePosition());
    // A ray almost level with the ground has no usable crossing, and the division below would blow
    // up.
    if (std::fabs(ray.direction.y) < 1e-6f) return;
    // Solves origin.y + distance * direction.y = 0 for the ground plane: a camera 10 up with
    // direction.y -0.5 gives 20.
    const float distance = -ray.origin.y / ray.direction.y;
    // A negative distance means the ground lies behind the camera, as when the pointer is above
    // the horizon.
    if (distance < 0) return;
    SpawnSheaf(ray.GetPoint(distance));
}

} // namespace game
