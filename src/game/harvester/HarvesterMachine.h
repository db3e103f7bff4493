#pragma once
// One combine harvester on the field: the player's or a bot's. It drives forward at a constant
// speed along its steerer's course, is kept inside the field, gathers what its colliders touch,
// turns every AmountPerTruck of one plant kind into a truck that follows it along its path, grows
// in level with its share of the field, dies on collisions, explodes and (the player, once) revives.
//
// Index: [authored] [signals] [state] [driving] [gathering and levels] [trucks] [collisions]
//        [explosion] [revive]
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "game/field/CloseWalls.h"
#include "game/field/IPlantContact.h"
#include "game/framework/Signal.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterServices.h"
#include "game/harvester/IHarvesterSkin.h"
#include "game/harvester/ScanData.h"
#include "game/harvester/Steerer.h"
#include "game/harvester/TruckChain.h"
#include "game/harvester/TruckPart.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

class BoundsManager;
class PlayField;
class GameConfig;
class HarvesterExplosion;
class HarvestParticles;
class HarvestResource;
class PlantData;
class SkinData;
class TruckTrail;

class HarvesterMachine : public TruckPart,
                         public IUpdatable,
                         public Steerer::IHarvester,
                         public IPlantContact {
public:
    static constexpr int MaxLevel = 4;
    static constexpr float VisibilityRadius = 3;
    static constexpr std::string_view DeathReasonEnemy = "enemy";
    static constexpr std::string_view DeathReasonSuicide = "suicide";

    // Systems outside the harvester; the scene fills the entries it has.
    static inline HarvesterServices services;

    explicit HarvesterMachine(engine::GameObject& owner);

    // [authored]
    engine::Ref<HarvesterExplosion> m_ExplosionModel;
    float speed = 5; // replaced by a random value at each Run
    engine::Ref<const engine::Prefab> m_TruckTemplate;
    int harvLevel = 1;
    engine::Ref<HarvestParticles> m_HarvestParticles;
    engine::Ref<engine::Collider> m_Collider; // off while dead and while invincible
    std::uint32_t m_ObstacleMask = 0;         // the wall look-ahead casts against these layers
    ScanData m_ScanData;
    engine::Ref<Steerer> m_Steerer; // found on this object when unset
    bool m_HitBounds = false;
    engine::Ref<engine::GameObject> m_SpawnCollider;
    bool m_WasRevived = false;
    bool m_IsPlayer = false;
    bool m_StartBigger = false;
    float _leftOverSheafSpreadDistance = 5.55f;
    float _reviveInvincibilityDuration = 2;
    std::string _engineSound;
    float _firstTrailOffset = 0;
    float _extraTrailDiscardDistance = 0;
    float _trailEndPredictionDist = 4.5f;
    float _extraTrailLength = 3.5f;
    float _reviveRayTestDist = 5;
    std::uint32_t _wallMask = 0;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    // Stand-ins while the harvester has no skin object: where the trail hooks on, and the model
    // shown and hidden in the skin's place.
    engine::Ref<engine::Transform> m_TrailAnchor;
    engine::Ref<engine::GameObject> m_StandInModel;
    // Bounds to keep this harvester in, in place of the current play field's (a field built
    // without a PlayField: tools and tests).
    engine::Ref<BoundsManager> m_FieldBounds;

    // [signals]
    // The wreck has been cleared after a death.
    Signal<HarvesterMachine*> OnPostExploded{"OnPostExploded"};
    // Once for every truck a gather adds.
    Signal<HarvestResource*> ResourceGathered{"ResourceGathered"};
    // A revive started the invincibility window.
    Signal<> InvincibilityStarted{"InvincibilityStarted"};

    // [state]
    int PlayerIndex = 0;
    // Who drives it, as the trace names them (the spawner sets it).
    std::string PlayerName;
    engine::Color Color;
    float NextGoal = 0;
    float PrevGoal = 0;
    int TotalKills = 0;
    int VisibilityIndex = -1;

    bool IsRunning() const override { return _isRunning && !_isDead; }
    bool IsDead() const { return _isDead; }
    bool IsPlayer() const { return m_IsPlayer; }
    float Speed() const override { return speed; }
    int HarvesterLevel() const { return harvLevel; }
    // Percent of the field's plant worth collected, 1 decimal, ties to even.
    double HarvestedAmount() const;
    std::int64_t TotalHarvested() const { return _totalHarvested; }
    const std::string& DeathReason() const { return _deathReason; }
    // True for every bot, and for the player once its revive is used.
    bool WasRevivedPreviously() const { return !m_IsPlayer || m_WasRevived; }
    int TrailLength() const { return static_cast<int>(_trails.size()); }
    // The first truck's length; 0 without trucks.
    float TruckLength() const;
    // From the harvester's position to its trail anchor.
    float HarvesterLength() const;
    float CurrentDirection() const;
    engine::Vector3 Forward() const;
    const CloseWalls* NearWalls() const override { return &_wallsInfo; }
    // The larger of the scan distance and the steerer's turn speed.
    float MaxScanDistance() const;
    float InvincibilityDuration() const { return _reviveInvincibilityDuration; }
    const GameConfig& Config() const;
    // Index 0 rides right behind the harvester.
    const std::vector<engine::Ref<TruckTrail>>& Trails() const { return _trails; }
    // The harvest of `kind` not yet turned into a truck.
    std::int64_t GatheredCrops(const PlantData* kind) const;
    const TruckChain& Chain() const { return _truckChain; }
    // The skin record it was last dressed in; nullptr before the first.
    const SkinData* CurrentSkinData() const { return _skinData; }
    IHarvesterSkin* Skin() const { return _skinObject ? _skinView : nullptr; }
    engine::Vector3 TrailAnchorPosition() const;
    // The revive window: the body collider is off until its timer ends.
    bool IsInvincible() const { return _invincible; }

    // Back to a fresh harvester: no trucks, no harvest, level 1, not revived.
    void Reset();
    // Takes a skin object for the skin (HarvesterServices::takeSkinObject), then its colours.
    void SetSkin(const SkinData& skinData);
    // Attaches a skin object that is already taken; `skin` must implement IHarvesterSkin. Null
    // returns the current one to its pool.
    void SetSkinObject(engine::Component* skin);
    void SetColor(const SkinData& skinData);
    // Null moves to the origin, unrotated.
    void SetSpawnPoint(engine::Transform* spot);
    void Run();
    void Stop();
    // Both ignored unless running and alive.
    void TurnTo(float course);
    void TurnTo(const engine::Vector3& direction);
    bool IfHitBounds() const { return m_HitBounds; }
    void SetAlpha(float alpha);
    void SetHarvesterLevel(int newLevel, bool bForce);

    // [driving]
    // Refreshes the nearby walls; while running and alive, pushes the point back inside the field.
    void SetPosition(const engine::Vector3& p);
    // One step of driving, laying out the trucks and turning; only while running and alive (the
    // frame's Update runs it while the match runs).
    void FrameStep(float deltaTime);

    // [gathering and levels]
    void Gather(HarvestResource& resource);

    // [trucks]
    // Records the trail anchor and places the trucks on the path.
    void UpdateTrucks();
    // Adds a truck carrying `kind` right behind the harvester; nothing while dead.
    void SpawnTrail(PlantData* kind);
    virtual void OnTrailSpawned();
    void DropTrail();
    void HideTrail();
    void EnableTrail();

    // [collisions]
    void CheckWhoWillDie(HarvesterMachine& other);
    void PerformTrailCollision(TruckTrail& trail);
    // Trucks 0 and 1 touch the harvester whenever it turns.
    bool TestIfCollidedWithSelf(const engine::Transform& colliderTrm) const;
    void SetDead(std::string_view deathReason);
    void CheatDeath() { SetDead(DeathReasonEnemy); }
    // The wall look-ahead; may give the steerer a new course.
    bool WillHitBounds();
    bool CheckBoundCollision(float& direction);
    std::optional<engine::RaycastHit> CastLine(const engine::Vector3& origin,
                                               const engine::Vector3& direction, float distance) const;

    // [explosion]
    void Explode(bool withCarts);
    void Explode(float minForce, float maxForce, std::int64_t dropValue) override;
    // Leftover harvest and the trucks' cargo as sheaves; then the trucks go back to their pool.
    virtual void ExplodeCarts();
    void SpawnLeftOverResources();
    void PostExplode() override;
    void HideExplosionModel();
    float PostExplodeDelay() const { return _postExplodeDelay; }

    // [revive]
    // The player's second life: only when dead and not yet revived.
    virtual void Revive();

    // TruckPart: the skin shows and hides, the harvester itself stays.
    void SetActive(bool bActive) override;
    void OnCanMoveChanged(bool bCan) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A field plant met one of its colliders: gathered, as a plant object's contact would be.
    void OnPlantEnter(HarvestResource& plant) override;
    std::uint8_t PlantContactsHeard() const override { return kPlantEnter; }
    // The post-explosion countdown.
    void OnSystemUpdate(float deltaTime) override;

protected:
    bool _isDead = false;
    std::int64_t _totalHarvested = 0;

private:
    PlayField* CurrentField() const;
    void ReloadConfig();
    void SetupHarvesterLevel();
    void CheckLevelUp();
    // Places the trucks on the recorded path as it stands.
    void LayOutTrucks();
    void DoChainUpdate();
    std::int64_t& CropsEntry(PlantData* kind);

    std::string _deathReason;
    std::vector<engine::Ref<TruckTrail>> _trails;
    engine::Ref<engine::Transform> _spawnPoint;
    // Per plant kind, in the order first gathered.
    std::vector<std::pair<PlantData*, std::int64_t>> _gatheredCrops;
    CloseWalls _wallsInfo;
    bool _explodeCarts = true;
    engine::MaterialPropertyBlock _colorBlock;
    float _postExplodeDelay = 0;
    bool _isRunning = false;
    std::int64_t _amountPerTruck = 750;
    std::vector<float> _levelThresholds;
    engine::Ref<engine::Component> _skinObject;
    IHarvesterSkin* _skinView = nullptr; // _skinObject seen through its interface
    const SkinData* _skinData = nullptr;
    TruckChain _truckChain;
    std::vector<float> _truckLengths;
    std::vector<engine::Vector3> _chainPoints;
    bool _useReviveForwardForChain = false;
    engine::Vector3 _lastReviveDirection{0};
    engine::Disposable _invincibilityTimer;
    bool _invincible = false;
};

} // namespace game
