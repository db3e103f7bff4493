/*
 * Lends pooled name plates to harvesters and moves the plates once a frame. A registration passes
 * through up to two waiting lists: a static one until a manager exists, then a buffer until a
 * match runs. LateUpdate empties that buffer into plates and then updates each active plate with
 * one shared camera projection. A plate sits either in the active list or in the spare queue, and
 * Despawn is the way back to the queue.
 */
#include "game/ui/osd/OSDManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/records/Hub.h"
#include "game/ui/osd/OverlayCamera.h"
#include "game/ui/osd/PlayerOSDUI.h"

namespace game {

namespace {
// Callers hand the result on as a pointer, and an empty value becomes null, which tells a plate to
// refresh its numbers but not its place.
std::optional<engine::Camera::ViewportProjection> ProjectionOf(const engine::Camera* camera) {
    if (!camera) return std::nullopt;
    return camera->viewportProjection();
}
} // namespace

// [static entry points]

void OSDManager::RegisterPlayer(HarvesterMachine* harvester) {
    if (!harvester) return;
    if (OSDManager* manager = Instance()) {
        manager->AddPlayer(harvester);
        return;
    }
    auto& early = RegisteredPlayers;
    // Registering twice before a manager exists keeps a single entry, so Init adds the harvester
    // once.
    if (std::find(early.begin(), early.end(), harvester) == early.end()) early.emplace_back(harvester);
}

void OSDManager::UnregisterPlayer(HarvesterMachine* harvester) {
    if (OSDManager* manager = Instance()) manager->RemovePlayer(harvester);
}

void OSDManager::Clear() {
    if (OSDManager* manager = Instance()) manager->RemoveAll();
}

void OSDManager::PlayerLevelUp(HarvesterMachine* harvester) {
    if (Instance()) Hub::PlayerLevelUp.Fire(harvester);
}

// [lifecycle]

void OSDManager::Awake() {
    // The first manager to wake stays the instance; a later one does not replace it while that
    // reference holds.
    if (!_instance) _instance = this;
    _activePlayers.reserve(16);
    _nonRunningBuffer.reserve(16);
    Bind(Hub::GameplayEntered.Subscribe([this](const GameState&) {
        _matchRunning = true;
        // Allows a new camera search in this match, in case the last one found nothing.
        _cameraSearched = false;
    }));
    Bind(Hub::GameplayExited.Subscribe([this](const engine::Unit&) { _matchRunning = false; }));
}

void OSDManager::Start() {
    Init();
}

void OSDManager::Init() {
    if (_initialized) return;
    _initialized = true;
    // Tops the queue up to the template count instead of adding a full batch, since AddPlayer may
    // already have made spares.
    if (static_cast<int>(_inactivePlayers.size()) < m_TemplatesCount)
        MakeSpares(m_TemplatesCount - static_cast<int>(_inactivePlayers.size()));
    // These go through AddPlayer like any other, so with no match running they move on to the
    // waiting buffer.
    for (auto& early : RegisteredPlayers)
        if (HarvesterMachine* h = early.Get()) AddPlayer(h);
    RegisteredPlayers.clear();
}

// Each plate is switched off before it joins the queue, so a spare is never visible. On an error
// the queue simply stays short, which AddPlayer checks for.
void OSDManager::MakeSpares(int count) {
    const engine::Prefab* plateTemplate = m_Template.Get();
    engine::RectTransform* root = m_Root.Get();
    if (!plateTemplate || !root) {
        engine::Log::Error("OSDManager:: no plate template or root; no name plates");
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject& plateObject =
            gameObject().scene().Instantiate(*plateTemplate, &root->transform(), false);
        auto* plate = plateObject.GetComponent<PlayerOSDUI>();
        if (!plate) {
            engine::Log::Error("OSDManager:: the plate template has no PlayerOSDUI");
            plateObject.SetActive(false);
            return;
        }
        plate->SetActive(false);
        _inactivePlayers.emplace_back(plate);
    }
}

// [plates]

PlayerOSDUI* OSDManager::PlateOf(const HarvesterMachine* harvester) const {
    if (!harvester) return nullptr;
    for (const auto& [index, plate] : _activePlayers)
        if (index == harvester->PlayerIndex) return plate.Get();
    return nullptr;
}

// Outside a match the harvester is only buffered, once. During a match it takes the spare at the
// front of the queue, and a null or already plated harvester is logged and ignored.
void OSDManager::AddPlayer(HarvesterMachine* harvester) {
    if (!_matchRunning) {
        if (harvester && std::find(_nonRunningBuffer.begin(), _nonRunningBuffer.end(), harvester) ==
                             _nonRunningBuffer.end())
            _nonRunningBuffer.emplace_back(harvester);
        return;
    }
    if (!harvester || PlateOf(harvester)) {
        engine::Log::Errorf("OSDManager:: {} player {}", harvester ? harvester->PlayerName : "Unknown",
                            harvester ? "already registered" : "");
        return;
    }
    // An empty queue grows by a whole batch: with 5 templates, the sixth harvester causes 5 more
    // plates. The second check covers a batch that could not be made.
    if (_inactivePlayers.empty()) MakeSpares(m_TemplatesCount);
    if (_inactivePlayers.empty()) return;
    PlayerOSDUI* plate = _inactivePlayers.front().Get();
    _inactivePlayers.pop_front();
    if (!plate) return;
    plate->SetActive(true);
    plate->SetData(harvester);
    engine::Canvas* canvas = m_Canvas.Get();
    const auto projection = ProjectionOf(GameCamera());
    // Fills in and places the plate now, so it does not wait for the next LateUpdate with the
    // reset values from SetData.
    plate->UpdateOSD(projection ? &*projection : nullptr, canvas ? canvas->size() : engine::Vector2(0));
    _activePlayers.emplace_back(harvester->PlayerIndex, plate);
}

// Leaves _activePlayers alone; the caller has to take the entry out, or the plate would be both
// active and spare.
void OSDManager::Despawn(PlayerOSDUI& plate) {
    plate.SetActive(false);
    plate.SetData(nullptr);
    _inactivePlayers.emplace_back(&plate);
}

void OSDManager::RemovePlayer(HarvesterMachine* harvester) {
    auto& bound = _nonRunningBuffer;
    // A harvester that stops before the match's first frame must leave the buffer too, or
    // LateUpdate would still give it a plate.
    bound.erase(std::remove(bound.begin(), bound.end(), harvester), bound.end());
    if (!harvester) return;
    for (auto it = _activePlayers.begin(); it != _activePlayers.end(); ++it) {
        if (it->first != harvester->PlayerIndex) continue;
        // The plate is read before the erase, which invalidates the iterator; the return then ends
        // the loop without using it again.
        PlayerOSDUI* plate = it->second.Get();
        _activePlayers.erase(it);
        if (plate) Despawn(*plate);
        return;
    }
}

void OSDManager::RemoveAll() {
    for (auto& [index, plate] : _activePlayers)
        if (PlayerOSDUI* p = plate.Get()) Despawn(*p);
    _activePlayers.clear();
    _nonRunningBuffer.clear();
}

engine::Camera* OSDManager::GameCamera() {
    // The flag is set even if the search fails, so a scene without a game camera is not searched
    // again every frame.
    if (!m_Camera && !_cameraSearched) {
        // The game camera is made after the screens; look for it once a match.
        _cameraSearched = true;
        m_Camera = OverlayCamera::Find(gameObject().scene());
    }
    return m_Camera.Get();
}

void OSDManager::LateUpdate() {
    if (!_matchRunning) return;
    // Harvesters that waited get their plates before the update below, so they are included in
    // this same frame.
    if (!_nonRunningBuffer.empty()) {
        // AddPlayer refills the buffer while no match runs; it runs now, so it will not.
        for (std::size_t i = 0; i < _nonRunningBuffer.size(); ++i)
            if (HarvesterMachine* h = _nonRunningBuffer[i].Get()) AddPlayer(h);
        _nonRunningBuffer.clear();
    }
    engine::Canvas* canvas = m_Canvas.Get();
    const engine::Vector2 size = canvas ? canvas->size() : engine::Vector2(0);
    // One projection for every plate of the frame.
    const auto projection = ProjectionOf(GameCamera());
    for (auto& [index, plate] : _activePlayers)
        if (PlayerOSDUI* p = plate.Get()) p->UpdateOSD(projection ? &*projection : nullptr, size);
}

} // namespace game
