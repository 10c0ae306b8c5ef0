/*
 * Moves stored objects from a persistent waiting list onto the merge grid and animates each one's
 * flight. Entering merge mode appends the combat chest's list, saves, and after a short delay runs
 * _SpawnSpinnersOnGrid. There _Place puts each object in its cell at once, and only its visual is
 * sent back to the chest to fly: _ApplyFeedback_FromChestToSlot waits for its turn, _TakeOff
 * starts the jump and _Land ends it. _flights ties pooled trails to flying objects, and LateUpdate
 * moves them. An entry leaves _listObjects only after its object is on the grid.
 */
#include "merge/MergeChestSpinner.h"

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/scene/Reflector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenManager.h"
#include "framework/Game.h"
#include "merge/CombatChestSpinner.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridObject.h"
#include "merge/MergeGridSlot.h"
#include "merge/SO_MergeDatas.h"
#include "merge/ScaleBounce.h"
#include "spinner/Spinner.h"

namespace Zolva {

void MergeChestSpinner::Reflect(engine::Reflector& r) {
    BaseChest::Reflect(r);
    r("_spawnPointSpinner", _spawnPointSpinner);
    r("_vfxTrailSpinner", _vfxTrailSpinner);
    r("_vfxSpinnerLand", _vfxSpinnerLand);
    r("_chanceToBubbleSpinner", _chanceToBubbleSpinner);
    r("_delayBetweenNewSpinners", _delayBetweenNewSpinners);
    r("_delayBeforeFirstSpawn", _delayBeforeFirstSpawn);
}

void MergeChestSpinner::Awake() {
    ZolvaBehaviour::Awake();
    _chanceToBubbleSpinner = kChanceToBubbleSpinner;
    _trails.reserve(kEffectPool);
    _landings.reserve(kEffectPool);
    _flights.reserve(kEffectPool);
    if (DATAMANAGER != nullptr) _listObjects = DATAMANAGER->GetObject<ChestSave>(MERGECHEST, "").listObjects;
    // Called only for its log message: entries that cannot be made stay in the list.
    for (const ObjectStoredInChest& entry : _listObjects) _CanBeMade(entry, "Awake");
}

void MergeChestSpinner::OnEnable() {
    // Enabling the chest again must not add a second listener, which would run _OnEnterMerge twice
    // for one switch to merge mode.
    if (_hasSubscribed) return;
    _hasSubscribed = true;
    _combatChestSpinner = CombatChestSpinner::Instance;
    _mergeManager = MergeDemoScript::Of(GAME);
    if (_mergeManager == nullptr) {
        GetLog().Warning("MergeChestSpinner : no merge controller; the chest delivers nothing");
        return;
    }
    _mergeManager->onEnter.AddListener(*this, [this] { _OnEnterMerge(); });
}

// Merge mode switched on: the combat chest's spinners join the waiting list, delivered shortly after.
void MergeChestSpinner::_OnEnterMerge() {
    _mergeManager->EnablePlatformCylinder(true);
    if (_combatChestSpinner == nullptr) _combatChestSpinner = CombatChestSpinner::Instance;
    if (_combatChestSpinner != nullptr && !_combatChestSpinner->listSpinners.empty()) {
        // Appended at the end, so these are delivered before older leftovers, because delivery
        // runs from the back.
        for (const ObjectStoredInChest& entry : _combatChestSpinner->listSpinners) _listObjects.push_back(entry);
        // Saved before the combat chest's list is consumed, so the objects are handed to this
        // chest's store entry before the other chest lets go of them.
        _Save();
        _combatChestSpinner->ConsumeSpinnerList();
    }
    // Keeps IsBusy true during the wait; the callback clears it just before the delivery sets
    // _busyUntil.
    _deliveryScheduled = true;
    InvokeCallback(kDelayBeforeDelivery, [this] {
        _deliveryScheduled = false;
        _SpawnSpinnersOnGrid();
    });
}

void MergeChestSpinner::AddObjectDataInChest(MergeFamily family, int tier, bool isBubble) {
    const ObjectStoredInChest entry{tier, family, isBubble};
    // Kept either way: content mended later makes it deliverable.
    _CanBeMade(entry, "AddObjectDataInChest");
    // Only stored here; the object reaches the grid with the next _SpawnSpinnersOnGrid.
    _listObjects.push_back(entry);
    _Save();
}

bool MergeChestSpinner::_CanBeMade(const ObjectStoredInChest& entry, const char* operation) const {
    SO_MergeFamily* record = SO_MergeDatas::GetFamily_Static(GetEngine(), entry.family, false);
    if (record && record->DoesTierExist(entry.tier)) return true;
    GetLog().Error(std::string("MergeChestSpinner : ") + operation + " : the merge data has no template for " +
                   Describe(entry) + " (" + name() + "); it waits in the chest");
    return false;
}

// Start time of a flight within a delivery: with the default delays, index 0 starts after 0.35 s
// and index 2 after 0.85 s.
float MergeChestSpinner::ComputeDelayFromNbSpawned(int index) const {
    return _delayBetweenNewSpinners * static_cast<float>(index) + _delayBeforeFirstSpawn;
}

bool MergeChestSpinner::IsBusy() const {
    return _deliveryScheduled || GetTime().time < _busyUntil;
}

// Last added first. A full grid stops the delivery; the rest waits for the next visit, and the
// platform stays raised while anything waits.
void MergeChestSpinner::_SpawnSpinnersOnGrid() {
    MergeGrid* grid = _mergeManager != nullptr ? _mergeManager->mergeGrid() : nullptr;
    if (!grid) {
        GetLog().Error("MergeChestSpinner : _SpawnSpinnersOnGrid has no grid; the objects wait in the chest");
        return;
    }
    if (_listObjects.empty()) return;
    Open();
    // n is the next launch index, not the number of entries visited: a failed entry leaves it
    // unchanged, and a bonus takes an index of its own.
    int n = 0;
    // Counting down lets the erase below remove entry i without shifting the entries still to be
    // visited.
    for (int i = static_cast<int>(_listObjects.size()) - 1; i >= 0; --i) {
        if (!grid->HasFreeSpace()) break;
        if (!_Deliver(*grid, _listObjects[static_cast<size_t>(i)], n)) continue;
        _listObjects.erase(_listObjects.begin() + i);
        // With a chance of 0.2, a roll of 0.2 or more gives no bonus and a roll of 0.1 gives one.
        if (GetRandom().Value() >= _chanceToBubbleSpinner) {
            n += 1;
            continue;
        }
        // The object just placed may have taken the last cell, so space is checked again before a
        // bonus is made.
        if (!grid->HasFreeSpace()) {
            n += 1;
            break;
        }
        // The bonus never enters _listObjects, so one that cannot be placed is logged and lost
        // rather than kept for the next visit.
        const ObjectStoredInChest bonus{_BonusBubbleTier(), MergeFamily::SpinnerNeutral, true};
        if (!_Place(*grid, bonus, n + 1))
            GetLog().Error("MergeChestSpinner : the bonus " + Describe(bonus) + " could not be made");
        n += 2;
    }
    // One save after the loop stores what remains, whether the grid filled up or entries failed.
    _Save();
    // For n = 3 with the default delays this is 0.75 + 0.35 + 0.45 = 1.55 s. The last object,
    // index 2, starts at 0.85 and lands at 1.30, so the chest counts as busy a little longer than
    // the flights last.
    _busyUntil = GetTime().time + ComputeDelayFromNbSpawned(n) + kJumpSeconds;
    // One launch interval after the index following the last: 1.35 s for n = 3. The platform goes
    // down one interval later, at 1.60 s, so the chest starts closing first.
    InvokeCallback(_delayBetweenNewSpinners * static_cast<float>(n + 1) + _delayBeforeFirstSpawn, [this] { Close(); });
    // Whatever still waits keeps the platform up, also after the bonus bubble filled the grid.
    if (_listObjects.empty())
        InvokeCallback(_delayBetweenNewSpinners * static_cast<float>(n + 2) + _delayBeforeFirstSpawn, [this] {
            if (_mergeManager != nullptr) _mergeManager->EnablePlatformCylinder(false);
        });
}

MergeGridObject* MergeChestSpinner::_Deliver(MergeGrid& grid, const ObjectStoredInChest& entry, int index) {
    if (!_CanBeMade(entry, "_SpawnSpinnersOnGrid")) return nullptr;
    MergeGridObject* added = _Place(grid, entry, index);
    if (!added)
        GetLog().Error("MergeChestSpinner : _SpawnSpinnersOnGrid could not place " + Describe(entry) +
                       " on the grid; it waits in the chest");
    return added;
}

// Shared by waiting entries and bonus bubbles. The grid assigns the cell first; the flight then
// starts from the position the object has there.
MergeGridObject* MergeChestSpinner::_Place(MergeGrid& grid, const ObjectStoredInChest& entry, int index) {
    engine::Engine& engine = GetEngine();
    MergeGridObject* made = entry.isBubble ? SO_MergeDatas::CreateBubbleObject(engine, entry.family, entry.tier)
                                           : SO_MergeDatas::CreateGridObject(engine, entry.family, entry.tier);
    MergeGridObject* added = made ? grid.Add(made) : nullptr;
    if (!added) {
        // The grid did not take the object, so it is destroyed here; otherwise it would stay in
        // the scene without a cell.
        if (made) Destroy(made->gameObject());
        return nullptr;
    }
    ++_deliveredCount;
    _ApplyFeedback_FromChestToSlot(*added, index);
    return added;
}

int MergeChestSpinner::_BonusBubbleTier() const {
    Spinner* best = _mergeManager != nullptr ? _mergeManager->bestSpinner() : nullptr;
    // Without a best spinner, or with one of tier 4, the bonus is tier 2; from tier 5 on it is
    // tier 4.
    return best && best->tier >= kBonusTierThreshold ? kBonusTierHigh : kBonusTierLow;
}

// The object waits inside the chest, shrunk to nothing, then jumps onto its cell.
void MergeChestSpinner::_ApplyFeedback_FromChestToSlot(MergeGridObject& gridObject, int index) {
    engine::Transform& t = gridObject.transform();
    // Target and scale must be read before the lines below overwrite them. Only x is kept, so the
    // object is expected to be scaled uniformly.
    const glm::vec3 end = t.position();
    const float base = t.localScale().x;
    t.SetLocalScale(glm::vec3(0.0f));
    t.SetPosition((_spawnPointSpinner != nullptr ? *_spawnPointSpinner : transform()).position());
    // GAME hosts the callback when it exists, so the wait does not hang on the chest itself.
    ZolvaBehaviour& host = GAME != nullptr ? static_cast<ZolvaBehaviour&>(*GAME) : *this;
    host.InvokeCallback(ComputeDelayFromNbSpawned(index), [self = engine::Ref<MergeChestSpinner>(this),
                                                           target = engine::Ref<MergeGridObject>(&gridObject), end,
                                                           base] {
        if (target == nullptr) return;
        if (self != nullptr) {
            self->_TakeOff(*target, end, base);
            return;
        }
        // The chest is gone: the object is put straight onto its cell, as it would otherwise stay
        // at scale zero at the spawn point.
        target->transform().SetPosition(end);
        target->transform().SetLocalScale(glm::vec3(base));
    });
}

void MergeChestSpinner::_TakeOff(MergeGridObject& gridObject, const glm::vec3& end, float baseScale) {
    engine::Transform& t = gridObject.transform();
    if (engine::ParticleSystem* trail = _Pooled(_trails, _nextTrail, _vfxTrailSpinner)) {
        // A reused trail may still belong to an earlier flight; that flight is dropped, or
        // LateUpdate would pull the trail towards two objects.
        std::erase_if(_flights, [trail](const Flight& f) { return f.trail == trail; });
        trail->transform().SetPosition(t.position());
        trail->Play();
        _flights.push_back({&t, trail});
    }
    DoScaleBounce(t, 0.2f, -0.2f, 0.35f, baseScale);
    GetEngine().tweens.Jump(t, end, kJumpPower, 1, kJumpSeconds)
        .OnComplete([self = engine::Ref<MergeChestSpinner>(this), target = engine::Ref<MergeGridObject>(&gridObject),
                     baseScale] {
            if (self != nullptr && target != nullptr) self->_Land(*target, baseScale);
        });
}

void MergeChestSpinner::_Land(MergeGridObject& gridObject, float baseScale) {
    engine::Transform& t = gridObject.transform();
    // The trail is not stopped at once: landing at time 10.0 sets stopAt to 10.5, and LateUpdate
    // ends it then.
    for (Flight& flight : _flights)
        if (flight.object == &t) flight.stopAt = GetTime().time + kTrailLinger;
    if (engine::ParticleSystem* puff = _Pooled(_landings, _nextLanding, _vfxSpinnerLand)) {
        puff->transform().SetPosition(t.position());
        puff->Play();
    }
    DoScaleBounce(t, -0.2f, 0.1f, 0.25f, baseScale);
    GameUtils::SoundManager::Play("ObjectLanding");
}

engine::ParticleSystem* MergeChestSpinner::_Pooled(std::vector<engine::Ref<engine::ParticleSystem>>& pool,
                                                    size_t& next, const engine::AssetRef<engine::Template>& source) {
    // Destroyed effects are removed first, so the size test below can replace them and the reuse
    // further down picks from the remaining ones.
    std::erase_if(pool, [](const engine::Ref<engine::ParticleSystem>& p) { return p == nullptr; });
    if (!source) return nullptr;
    if (pool.size() < kEffectPool) {
        // Under the scene root, so that the chest's platform moving away leaves it where it plays.
        engine::GameObject* made = GetEngine().scene.Instantiate(*source.Get(), nullptr);
        auto* effect = made ? made->GetComponent<engine::ParticleSystem>() : nullptr;
        if (!effect) {
            GetLog().Error("MergeChestSpinner : the effect " + source->name() + " has no ParticleSystem");
            // An instance without a particle system is not pooled, so the next request tries the
            // template again.
            if (made) Destroy(*made);
            return nullptr;
        }
        effect->Stop(true);
        pool.emplace_back(effect);
        return effect;
    }
    // Round robin over the full pool. By default a trail is in use for 0.45 + 0.5 = 0.95 s and
    // launches are 0.25 s apart, so about four overlap and eight are enough.
    engine::ParticleSystem* effect = pool[next++ % pool.size()].Get();
    effect->Stop(true);
    return effect;
}

void MergeChestSpinner::LateUpdate() {
    const double now = GetTime().time;
    // Finished flights and those with a destroyed end go first; the loop after this relies on it
    // when it uses object and trail without null checks.
    std::erase_if(_flights, [now](const Flight& f) {
        const bool over = f.object == nullptr || f.trail == nullptr || (f.stopAt >= 0.0 && now >= f.stopAt);
        if (over && f.trail != nullptr) f.trail->Stop();
        return over;
    });
    for (const Flight& flight : _flights) flight.trail->transform().SetPosition(flight.object->position());
}

// The effects were created under the scene root, not under the chest, so they do not go away with
// it and are destroyed here.
void MergeChestSpinner::OnDestroy() {
    BaseChest::OnDestroy();
    for (auto* pool : {&_trails, &_landings})
        for (const engine::Ref<engine::ParticleSystem>& effect : *pool)
            if (effect != nullptr) Destroy(effect->gameObject());
}

void MergeChestSpinner::DoScaleBounce(engine::Transform& target, float firstOffset, float secondOffset,
                                      float duration, float baseScale) {
    PlayScaleBounce(GetEngine().tweens, target, {firstOffset, secondOffset, duration, baseScale});
}

void MergeChestSpinner::_Save() {
    if (DATAMANAGER == nullptr) {
        GetLog().Error("MergeChestSpinner : no data manager; the waiting objects are kept in memory only");
        return;
    }
    DATAMANAGER->SetObject(MERGECHEST, ChestSave{_listObjects});
}

}  // namespace Zolva
