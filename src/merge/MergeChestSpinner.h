// The reward chest in the garage, on its platform by the grid. Whenever merge mode switches on it
// takes over what the combat chest collected, opens, and throws its objects one after another
// onto free cells (last added first), sometimes adding a bonus bubble. What does not fit waits
// for the next visit; the waiting list is kept in the store, so closing the game loses nothing.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/AssetRef.h"
#include "merge/BaseChest.h"
#include "merge/ObjectStoredInChest.h"

namespace engine {
class ParticleSystem;
class Template;
}  // namespace engine

namespace Zolva {

class CombatChestSpinner;
class MergeDemoScript;
class MergeGrid;
class MergeGridObject;

class MergeChestSpinner : public BaseChest {
public:
    ENGINE_COMPONENT(MergeChestSpinner)

    // The store key of the waiting list.
    static constexpr const char* MERGECHEST = "MERGECHEST";
    static constexpr float kChanceToBubbleSpinner = 0.2f;
    static constexpr float kDelayBeforeDelivery = 0.5f;  // seconds after merge mode switches on
    static constexpr float kJumpPower = 5.0f;
    static constexpr float kJumpSeconds = 0.45f;
    static constexpr float kTrailLinger = 0.5f;  // seconds the trail stays after the landing
    static constexpr size_t kEffectPool = 8;     // trails and landing puffs made once, played again
    // The bonus bubble's tier: low while the best spinner is below kBonusTierThreshold.
    static constexpr int kBonusTierThreshold = 5;
    static constexpr int kBonusTierLow = 2;
    static constexpr int kBonusTierHigh = 4;

    engine::Ref<engine::Transform> _spawnPointSpinner;     // inside the chest; this transform when empty
    engine::AssetRef<engine::Template> _vfxTrailSpinner;   // may be empty
    engine::AssetRef<engine::Template> _vfxSpinnerLand;    // may be empty
    std::vector<ObjectStoredInChest> _listObjects;         // waiting, delivered last first
    engine::Ref<CombatChestSpinner> _combatChestSpinner;
    engine::Ref<MergeDemoScript> _mergeManager;
    float _chanceToBubbleSpinner = kChanceToBubbleSpinner;  // set at creation, whatever content says
    float _delayBetweenNewSpinners = 0.25f;                 // seconds
    float _delayBeforeFirstSpawn = 0.35f;                   // seconds

    void Reflect(engine::Reflector& r) override;

    void AddObjectDataInChest(MergeFamily family, int tier, bool isBubble);
    float ComputeDelayFromNbSpawned(int index) const;
    void DoScaleBounce(engine::Transform& target, float firstOffset, float secondOffset, float duration,
                       float baseScale);

    const std::vector<ObjectStoredInChest>& listObjects() const { return _listObjects; }
    // A delivery is scheduled or objects are still in the air.
    bool IsBusy() const;
    // Objects thrown onto the grid since the program started (bonus bubbles included).
    int deliveredCount() const { return _deliveredCount; }

    // Delivers the waiting objects now (the merge-mode handler does it 0.5 s after switching on).
    void _SpawnSpinnersOnGrid();
    void _ApplyFeedback_FromChestToSlot(MergeGridObject& gridObject, int index);

protected:
    void Awake() override;
    void OnEnable() override;
    // Trails follow their flying objects.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void _OnEnterMerge();
    // The object of `entry` in the first empty cell with its flight started; nullptr (logged,
    // the entry stays) when the merge data cannot make it.
    MergeGridObject* _Deliver(MergeGrid& grid, const ObjectStoredInChest& entry, int index);
    // Makes the object, adds it to the first empty cell and starts its flight; nullptr when it cannot.
    MergeGridObject* _Place(MergeGrid& grid, const ObjectStoredInChest& entry, int index);
    int _BonusBubbleTier() const;
    void _TakeOff(MergeGridObject& gridObject, const glm::vec3& end, float baseScale);
    void _Land(MergeGridObject& gridObject, float baseScale);
    // The next effect of a pool, made from `source` while the pool is not full; nullptr without one.
    engine::ParticleSystem* _Pooled(std::vector<engine::Ref<engine::ParticleSystem>>& pool, size_t& next,
                                    const engine::AssetRef<engine::Template>& source);
    // The merge data can make this entry (logged when not).
    bool _CanBeMade(const ObjectStoredInChest& entry, const char* operation) const;
    void _Save();

    // A trail following its object; once landed, until `stopAt` (scaled clock).
    struct Flight {
        engine::Ref<engine::Transform> object;
        engine::Ref<engine::ParticleSystem> trail;
        double stopAt = -1.0;  // < 0: still flying
    };

    // Effects are pooled: a delivery adds nothing to the scene while its objects fly.
    std::vector<engine::Ref<engine::ParticleSystem>> _trails, _landings;
    size_t _nextTrail = 0, _nextLanding = 0;
    std::vector<Flight> _flights;
    bool _hasSubscribed = false;
    bool _deliveryScheduled = false;
    double _busyUntil = 0.0;  // scaled clock when the last flight has landed
    int _deliveredCount = 0;
};

}  // namespace Zolva
