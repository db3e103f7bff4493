/*
 * Drives one harvester through a life: it moves forward each frame, lays its trucks along the path
 * it has driven, turns gathered plants into trucks and levels, and settles crashes. Reset and
 * SetSpawnPoint prepare it, Run starts it, and SetDead ends it through Explode and Stop; a
 * countdown then leads to PostExplode unless Revive or Run cancels it. Two flags steer this:
 * _isRunning, kept by Run and Stop, and _isDead, which blocks gathering, crashes and level
 * changes. Path points go from UpdateTrucks through _truckChain to DoChainUpdate, which places the
 * trucks.
 */
#include "game/harvester/HarvesterMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Dispatcher.h"
#include "game/field/BoundsManager.h"
#include "game/field/HarvestParticles.h"
#include "game/field/HarvestResource.h"
#include "game/field/PlayField.h"
#include "game/field/ResourcesSystem.h"
#include "game/field/Sheaf.h"
#include "game/field/SheafManager.h"
#include "game/framework/ComponentLookup.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/SceneExt.h"
#include "game/framework/ShaderConst.h"
#include "game/harvester/HarvesterExplosion.h"
#include "game/harvester/HarvesterObjSystem.h"
#include "game/harvester/TruckTrail.h"
#include "game/records/GameConfig.h"
#include "game/records/GameFlow.h"
#include "game/records/Hub.h"
#include "game/records/MatchField.h"
#include "game/records/PlantData.h"
#include "game/records/SkinData.h"

namespace game {

HarvesterMachine::HarvesterMachine(engine::GameObject& owner) : TruckPart(owner) {
    WantUpdates(kUpdate | kLateUpdate);
}

// [state]

double HarvesterMachine::HarvestedAmount() const {
    double total = static_cast<double>(ResourcesSystem::TotalPlantCost());
    if (total <= 0) return 0.0;
    double percent = static_cast<double>(_totalHarvested) / total * 100.0;
    // One decimal, ties to even.
    return std::nearbyint(percent * 10.0) / 10.0;
}

float HarvesterMachine::TruckLength() const {
    if (_trails.empty() || !_trails.front()) return 0;
    return _trails.front()->TruckLength();
}

float HarvesterMachine::HarvesterLength() const {
    return engine::math::Distance(Position(), TrailAnchorPosition());
}

float HarvesterMachine::CurrentDirection() const {
    if (m_Steerer) return std::fmod(m_Steerer->Course(), 360.0f);
    return engine::math::NormalizeAngle(transform().eulerAngles().y);
}

engine::Vector3 HarvesterMachine::Forward() const {
    return transform().forward();
}

float HarvesterMachine::MaxScanDistance() const {
    const float turnSpeed = m_Steerer ? m_Steerer->MaxTurnSpeed() : 0.0f;
    // The turn speed is taken as a length here, so a quicker steerer looks further ahead: scan
    // distance 5 and turn speed 8 give 8.
    return std::max(m_ScanData.MaxScanDistance, turnSpeed);
}

const GameConfig& HarvesterMachine::Config() const {
    const GameConfig* config = GameConfig::Instance();
    return config ? *config : GameConfig::Defaults();
}

std::int64_t HarvesterMachine::GatheredCrops(const PlantData* kind) const {
    for (const auto& [k, amount] : _gatheredCrops)
        if (k == kind) return amount;
    return 0;
}

// Adds a new kind with 0. The reference points into a vector and can dangle once another kind is
// added, so do not keep it.
std::int64_t& HarvesterMachine::CropsEntry(PlantData* kind) {
    for (auto& [k, amount] : _gatheredCrops)
        if (k == kind) return amount;
    return _gatheredCrops.emplace_back(kind, 0).second;
}

engine::Vector3 HarvesterMachine::TrailAnchorPosition() const {
    if (IHarvesterSkin* skin = Skin())
        if (engine::Transform* anchor = skin->TrailAnchor()) return anchor->position();
    if (m_TrailAnchor) return m_TrailAnchor->position();
    return Position();
}

void HarvesterMachine::ReloadConfig() {
    const HarvestConfig& harvest = Config().Harvest;
    _levelThresholds = harvest.LevelThresholds;
    _amountPerTruck = harvest.AmountPerTruck;
}

PlayField* HarvesterMachine::CurrentField() const {
    MatchField* ingame = MatchField::Instance();
    return ingame ? ingame->GetPlayField() : nullptr;
}

// [lifecycle]

void HarvesterMachine::Awake() {
    Bind(Hub::GameOver.Subscribe([this](const GameOverData&) { Stop(); }));
    if (!m_Steerer) m_Steerer = GetComponent<Steerer>();
    if (m_Steerer) m_Steerer->SetHarvester(this);
    _trails.clear();
    _trails.reserve(64); // a long chain grows without touching the heap mid-match
    _isRunning = false;
    _truckLengths.reserve(64);
    _chainPoints.reserve(64);
    _gatheredCrops.reserve(16);
    ReloadConfig();
    m_ScanData.Refresh();
}

void HarvesterMachine::Start() {
    if (m_ExplosionModel) m_ExplosionModel->InitState();
    m_ScanData.Refresh();
}

void HarvesterMachine::OnEnable() {
    if (services.joinVisibility) services.joinVisibility(*this, VisibilityRadius);
}

void HarvesterMachine::OnDisable() {
    if (services.leaveVisibility) services.leaveVisibility(*this);
    UpdateSystem::StopUpdate(this);
}

void HarvesterMachine::OnDestroy() {
    UpdateSystem::StopUpdate(this);
    _invincibilityTimer.Dispose();
    TruckPart::OnDestroy();
}

void HarvesterMachine::Update() {
    m_ScanData.Refresh();
    if (GameFlow::MatchRunning()) FrameStep(engine::Time::deltaTime);
}

void HarvesterMachine::LateUpdate() {
    WillHitBounds();
}

void HarvesterMachine::Reset() {
    ReloadConfig();
    SetActive(true);
    // Has to be cleared before SetHarvesterLevel below, which ignores a dead harvester even when
    // forced.
    _isDead = false;
    if (engine::Rigidbody* body = m_Rigidbody.Get()) {
        body->SetUseGravity(false);
        body->SetVelocity(engine::Vector3(0));
    }
    DropTrail();
    SetHarvesterLevel(1, true);
    _spawnPoint = nullptr;
    _gatheredCrops.clear();
    _totalHarvested = 0;
    m_WasRevived = false;
    m_StartBigger = false;
    TotalKills = 0;
    // The old path would otherwise lead the next life's first trucks back to where the last one
    // ended.
    _truckChain.Clear();
}

void HarvesterMachine::SetSkin(const SkinData& skinData) {
    _skinData = &skinData;
    engine::Component* taken = services.takeSkinObject ? services.takeSkinObject(skinData) : nullptr;
    SetSkinObject(taken);
    SetColor(skinData);
    if (m_ExplosionModel) m_ExplosionModel->SetParticleWheels(skinData.HasWheels);
}

void HarvesterMachine::SetSkinObject(engine::Component* skin) {
    if (IHarvesterSkin* current = Skin()) current->Decommission();
    _skinObject = nullptr;
    _skinView = nullptr;
    if (auto* view = dynamic_cast<IHarvesterSkin*>(skin)) {
        _skinObject = skin;
        _skinView = view;
        view->AttachTo(transform());
        view->StartEngine();
    } else if (skin) {
        engine::Log::Error(SceneExt::ComponentName(*this) + "skin object " + std::string(skin->Name()) +
                           " is not a harvester skin");
    }
    if (m_StandInModel) m_StandInModel->SetActive(!_skinObject);
}

void HarvesterMachine::SetColor(const SkinData& skinData) {
    Color = skinData.Color;
    _colorBlock.SetColor(ShaderConst::Color(), Color);
    if (m_ExplosionModel) m_ExplosionModel->SetParticleGradient(skinData.DestructionParticlesGradient);
}

void HarvesterMachine::SetAlpha(float alpha) {
    _colorBlock.SetFloat(ShaderConst::Alpha(), alpha);
    if (IHarvesterSkin* skin = Skin()) skin->SetAlpha(_colorBlock, alpha);
    for (auto& truck : _trails)
        if (truck) truck->SetAlpha(_colorBlock, alpha);
}

void HarvesterMachine::SetActive(bool bActive) {
    if (IHarvesterSkin* skin = Skin())
        skin->SetActive(bActive);
    else if (m_StandInModel)
        m_StandInModel->SetActive(bActive);
}

void HarvesterMachine::OnCanMoveChanged(bool bCan) {
    TruckPart::OnCanMoveChanged(bCan);
    for (auto& truck : _trails)
        if (truck) truck->SetCanMove(bCan);
}

void HarvesterMachine::SetSpawnPoint(engine::Transform* spot) {
    if (m_SpawnCollider) m_SpawnCollider->SetActive(true);
    _spawnPoint = spot;
    if (spot) {
        SetPosition(spot->position());
        transform().SetRotation(spot->rotation());
        if (m_Steerer) m_Steerer->SetCourse(spot->eulerAngles().y, true);
    } else {
        SetPosition(engine::Vector3(0));
        transform().SetRotation(engine::math::Identity);
        // The steerer's course must follow, or the look-ahead would work from a stale heading.
        if (m_Steerer) m_Steerer->SetCourse(0, true);
    }
}

void HarvesterMachine::Run() {
    if (_isRunning) return;
    // A countdown left from the last explosion would call PostExplode and hide the harvester in
    // the middle of its new run.
    UpdateSystem::StopUpdate(this);
    ReloadConfig();
    HideExplosionModel();

    _isRunning = true;
    if (services.registerNamePlate) services.registerNamePlate(*this);
    // Needs _isDead to be false by now, which Reset and Revive see to; a dead harvester would keep
    // its old level and reel.
    SetupHarvesterLevel();
    SetActive(true);

    const ControlSettings& controls = Config().Controls;
    speed = engine::Random::Range(controls.MinSpeed, controls.MaxSpeed);
    if (m_Steerer) m_Steerer->Run();

    for (auto& truck : _trails)
        if (truck) truck->SetCanMove(true);
    if (m_SpawnCollider) m_SpawnCollider->SetActive(false);
    if (m_Collider) m_Collider->SetEnabled(true);

    Hub::HarvesterSpawned.Fire(this);
    HarvesterObjSystem::AddObject(this);
}

void HarvesterMachine::Stop() {
    if (!_isRunning) return;
    _isRunning = false;
    for (auto& truck : _trails)
        if (truck) truck->SetCanMove(false);
    if (services.unregisterNamePlate) services.unregisterNamePlate(*this);
    if (IHarvesterSkin* skin = Skin()) skin->StopCurrentReel(false);
    if (services.stopSounds) services.stopSounds(*this);
    HarvesterObjSystem::RemoveObject(this);
}

void HarvesterMachine::TurnTo(float course) {
    if (IsRunning() && m_Steerer) m_Steerer->SetCourse(course, false);
}

void HarvesterMachine::TurnTo(const engine::Vector3& direction) {
    if (IsRunning() && m_Steerer) m_Steerer->SetTargetDirection(direction);
}

// [driving]

void HarvesterMachine::SetPosition(const engine::Vector3& p) {
    engine::Vector3 position = p;
    BoundsManager* bounds = m_FieldBounds.Get();
    PlayField* field = bounds ? nullptr : CurrentField();
    if (bounds)
        bounds->GetNearestWalls(_wallsInfo, position, m_ScanData.WallsScanRadius);
    else if (field)
        field->CheckWalls(_wallsInfo, position, Forward(), m_ScanData.WallsScanRadius);
    else
        _wallsInfo.Clear();
    // Only a running harvester is pulled back inside, so SetSpawnPoint before Run places it
    // exactly as asked. m_HitBounds keeps its last value while this is skipped.
    if (IsRunning() && (bounds || field)) {
        engine::Vector3 fixed;
        const float radius = m_ScanData.BodyRadius;
        m_HitBounds = bounds ? !bounds->CheckPointInBounds(position, radius, fixed)
                             : !field->CheckPointInBounds(position, radius, fixed);
        if (m_HitBounds) position = fixed;
    }
    transform().SetPosition(position);
}

void HarvesterMachine::FrameStep(float deltaTime) {
    if (!IsRunning()) return;
    if (m_IsPlayer && services.playEngineSound) services.playEngineSound(*this);
    // Moves along the present heading; the course update comes after the trucks are laid out and
    // so counts from the next move. At speed 6 and a frame of 0.02 seconds the step is 0.12.
    SetPosition(Position() + Forward() * speed * deltaTime);
    UpdateTrucks();
    if (m_Steerer) m_Steerer->UpdateCourse();
    if (services.updateVisibility) services.updateVisibility(*this);
}

// [gathering and levels]

void HarvesterMachine::Gather(HarvestResource& resource) {
    PlantData* kind = resource.GetPlantData();
    if (!kind) {
        engine::Log::Warning(SceneExt::ComponentName(*this) + "resource " + resource.gameObject().name() +
                             " has no plant kind; not gathered");
        return;
    }
    const engine::Vector3 position = resource.Position();
    const bool isSheaf = resource.IsSheaf();
    const std::int64_t cost = resource.PlantCost();
    if (HarvestParticles* particles = m_HarvestParticles.Get()) particles->OnHarvest(kind, position, isSheaf);

    _totalHarvested += cost;
    std::int64_t remainder = CropsEntry(kind) + cost;
    if (_amountPerTruck > 0) {
        // One plant can fill several trucks. With 50 per truck, 30 left over and a cost of 130,
        // the sum of 160 gives three trucks and leaves 10 for the next plant of this kind.
        while (remainder >= _amountPerTruck) {
            SpawnTrail(kind);
            Hub::ResourceGathered.Fire(this, &resource);
            ResourceGathered.Fire(&resource);
            remainder -= _amountPerTruck;
        }
    } else {
        engine::Log::Error(SceneExt::ComponentName(*this) +
                           "AmountPerTruck is not positive; no trucks added");
    }
    // Looked up again, since a handler called in the loop may have added a kind and moved the
    // entries.
    CropsEntry(kind) = remainder;
    CheckLevelUp();

    if (isSheaf)
        Hub::SheafCollected.Fire(this, position);
    else if (m_IsPlayer && services.playGatherSound)
        services.playGatherSound(*this, *kind);
    // Comes last because the handlers above are handed this resource while it is still in use.
    resource.Decommission();
}

void HarvesterMachine::CheckLevelUp() {
    const double amount = HarvestedAmount();
    if (amount <= 0) return;
    // The level is the number of thresholds reached. With 0, 10 and 25, an amount of 12.5 percent
    // gives level 2; 9.96 already counts as 10 because HarvestedAmount rounds.
    int level = 0;
    for (float threshold : _levelThresholds)
        if (amount >= static_cast<double>(threshold)) ++level;
    SetHarvesterLevel(level, false);
}

void HarvesterMachine::SetHarvesterLevel(int newLevel, bool bForce) {
    if (_isDead) return;
    newLevel = std::min(newLevel, MaxLevel);
    if (harvLevel >= newLevel && !bForce) return;
    harvLevel = newLevel;
    if (_levelThresholds.empty()) {
        NextGoal = PrevGoal = 0;
    } else {
        const int last = static_cast<int>(_levelThresholds.size()) - 1;
        // With thresholds 0, 10 and 25, level 2 aims for 25 and started from 10. From level 3 on
        // both goals are 25, so whoever divides by their difference has to expect 0.
        NextGoal = _levelThresholds[static_cast<std::size_t>(std::clamp(harvLevel, 0, last))];
        PrevGoal = _levelThresholds[static_cast<std::size_t>(std::clamp(harvLevel - 1, 0, last))];
    }
    if (IHarvesterSkin* skin = Skin()) skin->SetReel(harvLevel, bForce);
    if (!bForce && services.playerLevelUp) services.playerLevelUp(*this);
}

void HarvesterMachine::SetupHarvesterLevel() {
    int level = 1;
    // A revived player keeps the level reached before the crash, or gets MaxLevel with
    // m_StartBigger; a bot or a first run begins at 1.
    if (m_IsPlayer && m_WasRevived) level = m_StartBigger ? MaxLevel : harvLevel;
    SetHarvesterLevel(level, true);
}

// [trucks]

void HarvesterMachine::UpdateTrucks() {
    // A point where the path already ends adds nothing to it; a harvester held against a wall
    // would otherwise grow its path every frame.
    const engine::Vector3 anchor = TrailAnchorPosition();
    const auto& points = _truckChain.Points();
    if (points.empty() || points.back() != anchor) _truckChain.AddNextPoint(anchor);
    LayOutTrucks();
}

void HarvesterMachine::LayOutTrucks() {
    // A truck destroyed under us (a scene going away) cannot be laid out.
    std::erase_if(_trails, [](const engine::Ref<TruckTrail>& t) { return !t; });
    if (_trails.empty()) return;

    _truckLengths.clear();
    _truckLengths.push_back(_firstTrailOffset);
    for (auto& truck : _trails) _truckLengths.push_back(truck->TruckLength());
    const float first = _trails.front()->TruckLength();
    // Two more lengths run the list past the last truck, because DoChainUpdate turns a truck by
    // the point behind its own. With an offset of 1 and three trucks of length 2 the list is 1, 2,
    // 2, 2, 2, 2, in all 11.
    _truckLengths.push_back(first);
    _truckLengths.push_back(first);

    _truckChain.GetTruckPositions(_truckLengths, _chainPoints);
    if (!_chainPoints.empty()) DoChainUpdate();
}

void HarvesterMachine::DoChainUpdate() {
    const std::vector<engine::Vector3>& c = _chainPoints;
    const std::size_t m = c.size();
    const std::size_t n = _trails.size();
    const engine::Vector3 h = Position();
    TruckTrail::ParentSpace space;

    // The first truck faces from the third point to the harvester, or from the last point when
    // there are fewer. The longer base makes small kinks in the path count less.
    _trails[0]->Place(c[0], h - c[std::min<std::size_t>(m - 1, 2)], space);
    // Counts the trucks that have a point of their own. With five trucks and three points, truck 1
    // turns by the point behind it, truck 2 takes the last point and its direction from the one
    // ahead, and trucks 3 and 4 are left for the block below.
    std::size_t placed = 1;
    for (std::size_t i = 1; i < n;) {
        TruckTrail& truck = *_trails[i];
        if (i + 1 < m) {
            truck.Place(c[i], c[i] - c[i + 1], space);
            placed = ++i;
        } else if (i == m - 1) {
            truck.Place(c[i],
                        _useReviveForwardForChain
                            ? _lastReviveDirection
                            : engine::math::Normalized(c[i - 1] - c[i]) * _trailEndPredictionDist,
                        space);
            placed = ++i;
            break;
        } else {
            break;
        }
    }

    // The path ran out: the rest wait at its oldest point.
    if (placed < n) {
        const engine::Vector3 oldest = _truckChain.Points().front();
        const engine::Vector3 lastPlaced = c[placed - 1];
        for (std::size_t j = placed; j < n; ++j)
            _trails[j]->Place(oldest, _useReviveForwardForChain ? _lastReviveDirection : lastPlaced - oldest,
                              space);
    } else {
        _useReviveForwardForChain = false;
    }

    float spacings = 0;
    for (float s : _truckLengths) spacings += s;
    // Keeps the path from growing for the whole match. The limit covers the trucks' spacings plus
    // a margin: with an extra length of 10, a discard distance of 4 and spacings of 11 it is 17.
    _truckChain.TrimToLength(_extraTrailLength - _extraTrailDiscardDistance + spacings);
}

void HarvesterMachine::SpawnTrail(PlantData* kind) {
    if (_isDead) return;
    const engine::Prefab* truckTemplate = m_TruckTemplate.Get();
    if (!truckTemplate) {
        engine::Log::Error(SceneExt::ComponentName(*this) + "has no truck template; no truck added");
        return;
    }
    const engine::Vector3 at = _trails.empty() ? TrailAnchorPosition() : _trails.back()->Position();
    TruckTrail* truck = PoolingExt::Pool<TruckTrail>(*truckTemplate, at, transform().rotation());
    if (!truck) {
        engine::Log::Error(SceneExt::ComponentName(*this) + "could not take a truck from the pools");
        return;
    }
    truck->SetHarvestType(kind);
    truck->SetColor(_colorBlock);
    truck->SetAlpha(_colorBlock, 1);
    truck->SetCanMove(true);
    truck->SetHarvester(this);
    // With cargo A, B from the front and new cargo C, the chain reads A, B, C here. Copying from
    // the back gives A, A, B, and the front then gets C: C, A, B. Copying from the front would
    // spread A over the whole chain.
    _trails.emplace_back(truck);

    // The newest harvest rides right behind the harvester; older cargo moves one truck back.
    for (std::size_t j = _trails.size() - 1; j >= 1; --j)
        _trails[j]->SetHarvestType(_trails[j - 1]->CropType());
    _trails[0]->SetHarvestType(kind);
    // On the path at once: trucks left stacked where they were taken would touch the harvester
    // before the next frame step lays them out.
    LayOutTrucks();
    OnTrailSpawned();
}

void HarvesterMachine::OnTrailSpawned() {
    const int n = static_cast<int>(_trails.size());
    // The new truck at the end only scales up. With three trucks, trucks 0 and 1 are punched with
    // 0 and 0.1; with one truck the bound is -1 and none is.
    const int lastPunched = std::min(4, n - 2);
    for (int i = 0; i <= lastPunched; ++i) _trails[static_cast<std::size_t>(i)]->DoPunchAnimation(0.1f * i);
    if (n > 0) _trails.back()->DoScaleAnim();
}

void HarvesterMachine::DropTrail() {
    for (auto& truck : _trails)
        if (truck) truck->Decommission();
    _trails.clear();
}

void HarvesterMachine::HideTrail() {
    for (auto& truck : _trails)
        if (truck) truck->SetActive(false);
}

void HarvesterMachine::EnableTrail() {
    for (auto& truck : _trails)
        if (truck) truck->SetActive(true);
}

// [collisions]

void HarvesterMachine::OnTriggerEnter(engine::Collider& other) {
    if (_isDead) return;
    if (auto* resource = ComponentLookup::GetPhysRef<HarvestResource>(other)) {
        Gather(*resource);
    } else if (auto* harvester = ComponentLookup::GetPhysRef<HarvesterMachine>(other)) {
        if (harvester != this) CheckWhoWillDie(*harvester);
    } else if (auto* truck = ComponentLookup::GetPhysRef<TruckTrail>(other)) {
        PerformTrailCollision(*truck);
    }
}

void HarvesterMachine::OnPlantEnter(HarvestResource& plant) {
    if (!_isDead) Gather(plant);
}

void HarvesterMachine::CheckWhoWillDie(HarvesterMachine& other) {
    // Both harvesters may get this contact. The handler that names a victim first settles it; the
    // other then finds one of them dead and returns, so a crash costs one life and gives one kill.
    if (other.IsDead() || _isDead) return;
    const engine::Vector3 f = Forward();
    const engine::Vector3 g = other.Forward();
    const float c = glm::dot(f, g);
    const float lengths = std::sqrt(glm::dot(f, f) * glm::dot(g, g));
    const float theta =
        lengths < 1e-15f ? 0.0f : std::acos(engine::math::Clamp(c / lengths, -1.0f, 1.0f)) * 57.29578f;

    HarvesterMachine* victim = nullptr;
    if (theta > 135.0f) {
        // Head-on: the player never loses; a bot loses in its own handler.
        if (!m_IsPlayer) victim = this;
    } else if (m_IsPlayer && (std::fabs(c) <= 0.35f || std::fabs(c) >= 0.9f)) {
        // The player wins crossings at about 70 to 110 degrees (cosine up to 0.35) and
        // near-parallel contacts within about 26 degrees (0.9 and more). At 45 degrees, cosine
        // 0.71, it is judged like a bot by the next test.
        victim = &other;
    } else if (glm::dot(f, other.Position() - Position()) > 0) {
        // The one that drives into the other dies.
        victim = this;
    }
    if (!victim) return;
    HarvesterMachine& killer = victim == this ? other : *this;
    victim->SetDead(DeathReasonEnemy);
    ++killer.TotalKills;
}

bool HarvesterMachine::TestIfCollidedWithSelf(const engine::Transform& colliderTrm) const {
    for (std::size_t i = 0; i < 2 && i < _trails.size(); ++i)
        if (_trails[i] && &_trails[i]->transform() == &colliderTrm) return true;
    return false;
}

void HarvesterMachine::PerformTrailCollision(TruckTrail& trail) {
    if (_isDead || TestIfCollidedWithSelf(trail.transform())) return;
    // A hit on its own chain, from the third truck on, credits nobody; a hit on another chain
    // gives the kill to the owner, if the truck has one.
    const bool own = std::any_of(_trails.begin(), _trails.end(),
                                 [&trail](const engine::Ref<TruckTrail>& t) { return t.Get() == &trail; });
    if (own) {
        SetDead(DeathReasonSuicide);
        return;
    }
    SetDead(DeathReasonEnemy);
    HarvesterMachine* owner = trail.Harvester();
    if (owner && owner != this) ++owner->TotalKills;
}

void HarvesterMachine::SetDead(std::string_view deathReason) {
    if (_isDead) return;
    _deathReason = std::string(deathReason);
    // Set before Explode, so that its handlers can already see the death and cannot cause a second
    // one.
    _isDead = true;
    if (m_Collider) m_Collider->SetEnabled(false);
    // A player who may still be revived keeps the chain until the revive is declined.
    Explode(!(m_IsPlayer && !m_WasRevived));
    Stop();
}

bool HarvesterMachine::WillHitBounds() {
    if (!m_Steerer) return false;
    float course = m_Steerer->Course();
    if (!CheckBoundCollision(course)) return false;
    m_Steerer->SetCourse(course, false);
    return true;
}

bool HarvesterMachine::CheckBoundCollision(float& direction) {
    if (!IsRunning()) return false;
    while (direction < 0) direction += 360.0f;
    // Brings the course into 0 to 360: -30 becomes 330 and 725 becomes 5.
    direction = std::fmod(direction, 360.0f);
    const float d0 = direction;

    const float length = MaxScanDistance();
    const engine::Vector3 origin = Position();
    const engine::Vector3 forward = Forward();
    std::optional<engine::RaycastHit> ahead = CastLine(origin, forward, length);
    if (!ahead) return false;
    // The sign tells to which side of the heading the wall's normal points; it helps pick the turn
    // below and decides which way the new course is rounded.
    const float a = engine::math::SignedAngle(forward, ahead->normal, transform().up());
    const engine::Vector3 right = transform().right();
    const bool leftHit = CastLine(origin, -right, length).has_value();
    const bool rightHit = CastLine(origin, right, length).has_value();

    // A wall on the right turns it left even if the left is blocked too. Otherwise a negative
    // angle turns it left unless that side is blocked, and the rest turn right.
    float turn;
    if (rightHit)
        turn = -90;
    else if (a < 0)
        turn = leftHit ? 90.0f : -90.0f;
    else
        turn = 90;

    float g = direction + turn;
    while (g < 0) g += 360.0f;
    float t = std::nearbyint(std::fmod(g, 360.0f));
    const float rest = std::fmod(t, 90.0f);
    // Snaps to a quarter course. Course 30 turned by 90 gives 120 and goes down to 90; turned by
    // -90 with a negative angle it gives 300 and goes up to 360, which is not folded back to 0.
    if (rest != 0) t = a < 0 ? t + 90.0f - rest : t - rest;
    // Too close to the current course to turn away in time: one quarter further.
    if (std::fabs(t - d0) < m_ScanData.MinScanAngle()) t -= (t - d0 >= 0 ? 1.0f : -1.0f) * 90.0f;
    // For example, course 80 turned by 90 gives 170, snapped down to 90. If MinScanAngle is 45,
    // the gap of 10 is too small and 90 is subtracted, so the result is course 0, 80 degrees off
    // the old one.
    direction = t;
    return true;
}

std::optional<engine::RaycastHit> HarvesterMachine::CastLine(const engine::Vector3& origin,
                                                             const engine::Vector3& direction,
                                                             float distance) const {
    engine::RaycastHit hit;
    const bool found =
        distance > 0
            ? engine::Physics::Linecast(origin, origin + direction * distance, m_ObstacleMask, hit)
            : engine::Physics::Raycast(origin, direction, engine::Physics::Infinity, m_ObstacleMask, hit);
    if (!found) return std::nullopt;
    return hit;
}

// [explosion]

void HarvesterMachine::Explode(bool withCarts) {
    // Passed in a member because the overload with forces has no parameter for it. That overload
    // sets it back to true, so a later direct call blows up the trucks as well.
    _explodeCarts = withCarts;
    const HarvesterDeathSettings& death = Config().DeathSettings;
    Explode(death.MinCartExplosionForce, death.MaxCartExplosionForce, 0);
}

void HarvesterMachine::Explode(float minForce, float maxForce, std::int64_t dropValue) {
    TruckPart::Explode(minForce, maxForce, dropValue);
    SetActive(false);
    if (HarvesterExplosion* wreck = m_ExplosionModel.Get()) {
        wreck->Show();
        wreck->Explode();
    }
    if (IHarvesterSkin* skin = Skin()) skin->StopCurrentReel(true);
    if (_explodeCarts) ExplodeCarts();
    _explodeCarts = true;
    Hub::HarvesterExploded.Fire(this);
    _postExplodeDelay = Config().DeathSettings.DeathTime();
    UpdateSystem::StartUpdate(this);
}

void HarvesterMachine::ExplodeCarts() {
    // Runs before the check for trucks, since a harvester that has filled no truck yet can still
    // hold loose crops.
    SpawnLeftOverResources();
    if (_trails.empty()) return;
    const HarvesterDeathSettings& death = Config().DeathSettings;
    for (auto& truck : _trails)
        if (truck) truck->Explode(death.MinCartExplosionForce, death.MaxCartExplosionForce, _amountPerTruck);
    DropTrail();
}

void HarvesterMachine::SpawnLeftOverResources() {
    SheafManager* sheaves = SheafManager::Instance();
    const engine::Vector3 at = Position();
    const engine::Quaternion rotation = transform().rotation();
    for (const auto& [kind, remainder] : _gatheredCrops) {
        std::int64_t drop = remainder;
        // Whole truckloads are not dropped here, as ExplodeCarts gives each truck its own value. A
        // remainder can reach a truckload when ReloadConfig has lowered the amount: with 130 held
        // and 50 per truck, 30 are dropped.
        if (_amountPerTruck > 0 && drop >= _amountPerTruck) drop %= _amountPerTruck;
        if (drop <= 0 || !kind) continue;
        if (!sheaves) {
            engine::Log::Warning(SceneExt::ComponentName(*this) +
                                 "no SheafManager; left-over harvest is lost");
            return;
        }
        Sheaf* sheaf = sheaves->SpawnSheaf(*kind);
        if (!sheaf) continue;
        const engine::Vector3 u = engine::Random::onUnitSphere();
        // The vertical part of the random direction is left out, so the sheaves start at the
        // harvester's height, at most _leftOverSheafSpreadDistance away.
        const engine::Vector3 position{at.x + u.x * _leftOverSheafSpreadDistance, at.y,
                                       at.z + u.z * _leftOverSheafSpreadDistance};
        const float yaw = engine::Random::Range(-360.0f, 360.0f);
        sheaf->Initialize(position, rotation * engine::math::Euler(0, yaw, 0), drop);
    }
}

void HarvesterMachine::OnSystemUpdate(float deltaTime) {
    _postExplodeDelay -= deltaTime;
    if (_postExplodeDelay > 0) return;
    UpdateSystem::StopUpdate(this);
    PostExplode();
}

void HarvesterMachine::PostExplode() {
    TruckPart::PostExplode();
    SetActive(false);
    HideExplosionModel();
    OnPostExploded.Fire(this);
}

void HarvesterMachine::HideExplosionModel() {
    if (HarvesterExplosion* wreck = m_ExplosionModel.Get()) {
        wreck->Hide(false);
        // Hide(false) leaves a running shrink and the exploding flag alone; Restore ends both, and
        // without it the next Explode would return at once.
        wreck->Restore();
    }
}

// [revive]

void HarvesterMachine::Revive() {
    if (!_isDead || m_WasRevived) return;

    _truckChain.Clear();
    UpdateSystem::StopUpdate(this);
    HideExplosionModel();
    HideTrail();

    // Clear of the crash: ahead when a wall is right behind, else back along the path, turned around.
    const engine::Vector3 forward = Forward();
    engine::RaycastHit hit;
    const bool wallBehind =
        engine::Physics::Raycast(Position() + engine::math::Up, -forward, _reviveRayTestDist, _wallMask, hit);
    const engine::Vector3 d = wallBehind ? forward : -forward;
    SetPosition(Position() + d * (HarvesterLength() + TruckLength()));
    // Heading 40 becomes 220 when it goes back along its path, and stays 40 when a wall is behind
    // it.
    const float course = (wallBehind ? 0.0f : 180.0f) + std::fmod(CurrentDirection(), 360.0f);
    if (m_Steerer)
        m_Steerer->SetCourse(course, true);
    else
        transform().SetRotation(engine::math::Euler(0, course, 0));
    _useReviveForwardForChain = true;
    _lastReviveDirection = d;

    const engine::Vector3 anchor = TrailAnchorPosition();
    // Starts a path of the anchor, a point 0.1 behind it and, added by UpdateTrucks, the anchor
    // again. Trucks that find no point of their own on so short a path wait at its oldest point
    // and face _lastReviveDirection until enough has been driven.
    _truckChain.AddNextPoint(anchor);
    _truckChain.AddNextPoint(anchor - d * 0.1f);
    UpdateTrucks();

    // Both flags have to be set before Run, whose SetupHarvesterLevel does nothing for a dead
    // harvester and needs m_WasRevived to keep the player's level.
    _isDead = false;
    m_WasRevived = true;
    SetActive(true);
    EnableTrail();

    Run();
    // Has to follow Run, which switches the collider on; here it goes off again until the timer
    // ends.
    if (m_Collider) m_Collider->SetEnabled(false);
    _invincible = true;
    _invincibilityTimer.Dispose();
    _invincibilityTimer = engine::Dispatcher::Timer(_reviveInvincibilityDuration, [this] {
        _invincible = false;
        // A harvester that died again meanwhile stays out of contacts.
        if (m_Collider && !_isDead) m_Collider->SetEnabled(true);
    });
    Bind(_invincibilityTimer);
    InvincibilityStarted.Fire();

    engine::Physics::SyncTransforms();
}

namespace {
// Drops quotes, backslashes and control characters instead of escaping them, so a name may come
// out shorter. The cast matters where char is signed: UTF-8 bytes above 0x7F would be negative
// there and be dropped too.
std::string JsonSafe(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) out += c;
    return out;
}
} // namespace

std::string TraceSummary(HarvesterMachine* h) {
    if (!h) return "null";
    const std::string_view name = h->PlayerName.empty() ? h->Name() : std::string_view(h->PlayerName);
    const SkinData* skin = h->CurrentSkinData();
    // Gives, for instance, {"index":2,"name":"Red","bot":true,"skin":null}; the doubled braces in
    // the format stand for single ones.
    return fmt::format("{{\"index\":{},\"name\":\"{}\",\"bot\":{},\"skin\":{}}}", h->PlayerIndex,
                       JsonSafe(name), h->IsPlayer() ? "false" : "true",
                       skin ? "\"" + JsonSafe(skin->Id()) + "\"" : std::string("null"));
}

} // namespace game
