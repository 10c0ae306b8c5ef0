// The fight controller: places the player, spawns the enemies of the map (or of a difficulty
// budget), starts the fight on a touch, watches who is standing and reports the result to
// Game after an end period in real time.
#pragma once

#include "combat/CombatTypes.h"
#include "engine/core/Event.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class Spinner;
class OutCounter;
class JoyStick;
class CombatCam;

class Combat : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Combat)

    engine::Event<Spinner&> onSpawnEnemy;
    engine::Ref<engine::Transform> _SpinnerFolder;  // the fight's enemies are its children
    engine::Ref<engine::Transform> _bEndTr;         // where defeated spinners fly to
    engine::Ref<OutCounter> _outCounter;
    engine::Ref<JoyStick> _jstick;
    engine::Ref<CombatCam> _combatCam;
    engine::Ref<engine::Transform> lastEnemySpinner;
    bool _haslost = false;
    float _endOfCombatTime = 2.0f;  // seconds of real time
    float _timer = 0.0f;
    // (new state, previous state)
    engine::Event<StateCombat, StateCombat> onStateCombatChange;
    StateCombat state = StateCombat::None;
    SpawnType spawnType = SpawnType::SetInMap;
    EffectOnBudget levelEffectOnBudget = EffectOnBudget::None;
    float levelEffectMutiplier = 1.0f;
    EffectOnBudget playerTierEffectOnBudget = EffectOnBudget::None;
    float tierEffectMutiplier = 1.0f;
    bool useRandomBudgetRange = false;
    float maxBudgetMultiplier = 1.0f;
    float minBudgetMultiplier = 0.8f;
    long _switchedStateAtFrame = 0;
    // What the end-of-fight board was last given: the player's place and the stamps (eliminated
    // enemies). Kept for the state dump and for tests.
    int lastBoardPlace = 0;
    int lastBoardStamps = 0;

    // Enemies of a budget fight; the budget is shared among them.
    static constexpr int kBudgetEnemyCount = 4;
    // The highest enemy tier a budget share can ask for.
    static constexpr int kBudgetMaxTier = 8;

    void Reflect(engine::Reflector& r) override;

    void OnCombatStart();
    void OnCombatEnd();
    void SwitchState(StateCombat _newState);
    void OnPlayerWin();
    void OnPlayerLose();
    void SpawnMapEnemies();
    void SpawnEnnemiesWithBudget(float budget);
    void SpawnEnemy(int id, int tier);
    void ClearSpinners();
    static float GetBudgetEffect(float value, EffectOnBudget effectType, float multiplier);
    float _GetBudget(int level, int playerTier);
    void _OverrideBudgetEffect(EffectOnBudget levelEffect, float levelMultiplier, EffectOnBudget tierEffect,
                               float tierMultiplier);
    void _OverrideRandomBudget(bool toggle, float min, float max);
    // One enemy's share of the remaining budget when `left` enemies are still to come:
    // ceil(remaining / left) capped at kBudgetMaxTier, taken from `remaining`.
    static int _TakeBudgetShare(float& remaining, int left);
    bool combatModeOn() const { return _combatModeOn; }
    // The fight has a result not yet reported to Game: the end-of-fight board is showing.
    bool IsDecided() const;
    // Reports the decided result to Game now (the back button while the board shows).
    void ReportResult();
    // A fight needs a spawn type and map that give it enemies.
    void CheckContent(engine::ContentRules& rules) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void _OnClick();
    void _OnClickReleased();
    void _CheckPlayerSpinner();
    void _CheckOpposingSpinners();
    void _ClampBudgetRange();
    // Spawn point `index` of the current map (0: the player's), or nullptr after logging.
    engine::Transform* _SpawnPoint(int index, const char* operation) const;
    // An enemy of `tier` at spawn point `spawnIndex`, under the folder; nullptr after logging.
    Spinner* _CreateEnemy(int spawnIndex, int tier);
    // Fires onSpawnEnemy and counts the enemy.
    void _OnEnemySpawned(Spinner& spinner);
    // Per-frame checks run only while the combat mode is on (leaving a fight by the back
    // button must not report a result in the garage).
    bool _combatModeOn = false;
    int _enemiesSpawned = 0;  // by the current OnCombatStart
    // A fight opened without enemies goes back home on the next frame (not inside the
    // Playing entry that opened it).
    bool _calledOff = false;
};

}  // namespace Zolva
