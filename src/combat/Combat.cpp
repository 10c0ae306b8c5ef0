/*
 * Runs a fight from placing the spinners to reporting the result. OnCombatStart places the player,
 * spawns enemies from the map's list or by budget, and waits for a touch; _OnClick then moves to
 * Fight, where Update polls the spinners every frame until one side is beaten. The decided state
 * leads to EndPeriod, a countdown that ends in ReportResult. Enemies are kept under
 * _SpinnerFolder, which the win check, the final board and ClearSpinners read. OnCombatEnd has to
 * close a fight before the next one opens, because it returns the state to None.
 */
#include "combat/Combat.h"

#include <cmath>

#include "combat/Cam.h"
#include "combat/CombatCam.h"
#include "combat/Map.h"
#include "combat/OutCounter.h"
#include "data/DataManager.h"
#include "engine/core/FloatText.h"
#include "engine/scene/ContentRules.h"
#include "engine/scene/Reflector.h"
#include "framework/Game.h"
#include "framework/Player.h"
#include "input/InputManager.h"
#include "input/JoyStick.h"
#include "merge/SO_MergeDatas.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

const char* PowerName(SStats::Power power) {
    const std::string* name = engine::EnumNames<SStats::Power>::Get()->NameOf(static_cast<int>(power));
    return name ? name->c_str() : "?";
}

}  // namespace

void Combat::Reflect(engine::Reflector& r) {
    r("_SpinnerFolder", _SpinnerFolder);
    r("_bEndTr", _bEndTr);
    r("_outCounter", _outCounter);
    r("_jstick", _jstick);
    r("_combatCam", _combatCam);
    r("lastEnemySpinner", lastEnemySpinner);
    r("_haslost", _haslost);
    r("_endOfCombatTime", _endOfCombatTime);
    r("_timer", _timer);
    r("state", state);
    r("spawnType", spawnType);
    r("levelEffectOnBudget", levelEffectOnBudget);
    r("levelEffectMutiplier", levelEffectMutiplier);
    r("playerTierEffectOnBudget", playerTierEffectOnBudget);
    r("tierEffectMutiplier", tierEffectMutiplier);
    r("useRandomBudgetRange", useRandomBudgetRange);
    r("maxBudgetMultiplier", maxBudgetMultiplier);
    r("minBudgetMultiplier", minBudgetMultiplier);
    r("lastBoardPlace", lastBoardPlace);
    r("lastBoardStamps", lastBoardStamps);
}

void Combat::CheckContent(engine::ContentRules& rules) const {
    if (spawnType == SpawnType::Budget)
        rules.Error("spawnType", "the retired Budget spawn type spawns no enemy; use SetInMap (a map without "
                                 "useEnemyList spawns by budget)");
}

// ---- creation and frame ---------------------------------------------------------------------

void Combat::Awake() {
    ZolvaBehaviour::Awake();
    _endOfCombatTime = 2.0f;
    state = StateCombat::None;
    _ClampBudgetRange();
}

void Combat::Start() {
    InputManager* input = InputManager::Instance.Get();
    if (!input) {
        GetLog().Error("Combat : Start found no InputManager; touches will not start fights");
        return;
    }
    input->OnInputManagerClick.AddListener(*this, [this] { _OnClick(); });
    input->OnInputManagerClickRelease.AddListener(*this, [this] { _OnClickReleased(); });
}

void Combat::Update() {
    // Leaving a fight by the back button ends the combat mode: no result is reported in the garage.
    if (!_combatModeOn) return;
    // OnCombatStart only raises this flag; the move to Home waits for the next Update, so the game
    // does not change state inside the call that is opening the fight. Clearing it first keeps the
    // request from being repeated.
    if (_calledOff) {
        _calledOff = false;
        if (GAME != nullptr) GAME->SetState(Game::States::Home);
        return;
    }
    switch (state) {
        case StateCombat::Fight:
            // The order matters when both sides fall in the same frame: the enemy check runs
            // second and overwrites PlayerLose with PlayerWin, so a draw counts as a win.
            _CheckPlayerSpinner();
            _CheckOpposingSpinners();
            break;
        case StateCombat::PlayerWin:
            _haslost = false;
            SwitchState(StateCombat::EndPeriod);
            break;
        case StateCombat::PlayerLose:
            _haslost = true;
            SwitchState(StateCombat::EndPeriod);
            break;
        case StateCombat::EndPeriod:
            // Real time: the takedown camera may slow the game down meanwhile.
            _timer -= GetTime().unscaledDeltaTime;
            // The countdown does not switch itself off after reporting; Update stops getting here
            // once OnCombatEnd clears _combatModeOn.
            if (_timer < 0.0f) ReportResult();
            break;
        case StateCombat::None:
        case StateCombat::WaitForInput:
            break;
    }
}

// ---- opening and closing a fight ------------------------------------------------------------

bool Combat::IsDecided() const {
    return _combatModeOn &&
           (state == StateCombat::PlayerWin || state == StateCombat::PlayerLose || state == StateCombat::EndPeriod);
}

// Every state other than a loss is reported as a win, including an undecided one, so IsDecided
// should hold before a call from outside the countdown. Called during PlayerWin or PlayerLose, it
// skips the rest of the end period.
void Combat::ReportResult() {
    // PlayerWin and PlayerLose last one frame, before _haslost is set on the way to EndPeriod.
    bool lost = state == StateCombat::PlayerLose || (state == StateCombat::EndPeriod && _haslost);
    if (GAME != nullptr) {
        if (lost)
            GAME->Lose();
        else
            GAME->Win();
    }
    GetEngine().time.timeScale = 1.0f;
    if (_combatCam != nullptr) _combatCam->ResetCam();
}

void Combat::OnCombatStart() {
    _combatModeOn = true;
    _enemiesSpawned = 0;
    if (PLAYER == nullptr) {
        GetLog().Error("Combat : OnCombatStart has no player; the player is not placed");
    } else {
        // Spawn point 0 belongs to the player. Enemies start at point 1, so the first entry of the
        // map's list, or budget id 0, stands there.
        if (engine::Transform* spawn = _SpawnPoint(0, "OnCombatStart"))
            PLAYER->transform().SetPosition(spawn->position());
        PLAYER->OnCombatStart();
    }
    if (spawnType == SpawnType::Budget)
        GetLog().Error("budget type now with spawntype set in map, ans useList = false");
    else
        SpawnMapEnemies();
    if (_enemiesSpawned == 0) {
        // Nothing to fight is not a win: the level stays and the game goes back home.
        Map* map = GAME != nullptr ? GAME->map().Get() : nullptr;
        GetLog().Error("Combat : OnCombatStart spawned no enemy on the map " + (map ? map->name() : "(none)") +
                       "; the fight is called off and the game returns home (--check-content names the "
                       "content at fault)");
        _calledOff = true;
        return;
    }
    if (CAM != nullptr) CAM->SetCam(GameMode::Combat);
    // The switch comes after the spawning so that listeners reacting to WaitForInput find the new
    // enemies already in place.
    SwitchState(StateCombat::WaitForInput);
}

void Combat::OnCombatEnd() {
    ClearSpinners();
    if (_outCounter != nullptr) _outCounter->Toggle(false);
    // A fight left early may never reach ReportResult, so a slowed time scale has to be restored
    // here as well.
    GetEngine().time.timeScale = 1.0f;
    _combatModeOn = false;
    _calledOff = false;
    // The next fight starts from None, so its switch to WaitForInput fires and freezes every
    // spinner again, also after a fight left before its first touch.
    state = StateCombat::None;
}

void Combat::ClearSpinners() {
    if (_SpinnerFolder == nullptr) return;
    for (engine::Transform* child : _SpinnerFolder->children()) Destroy(child->gameObject());
}

// ---- spawning -------------------------------------------------------------------------------

void Combat::SpawnMapEnemies() {
    Map* map = GAME != nullptr ? GAME->map().Get() : nullptr;
    if (!map) {
        GetLog().Error("Combat : SpawnMapEnemies has no map (GAME.map); no enemy is spawned");
        return;
    }
    if (!map->useEnemyList) {
        GetLog().Warning("using budget system");
        int level = DATAMANAGER != nullptr ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
        int playerTier = PLAYER != nullptr && PLAYER->spinner != nullptr ? PLAYER->spinner->tier : 0;
        SpawnEnnemiesWithBudget(_GetBudget(level, playerTier));
        return;
    }
    GetLog().Info("WHOS A BIG BOY");
    for (size_t j = 0; j < map->enemyList.size(); ++j) {
        const Map::SpinnerBuild& entry = map->enemyList[j];
        Spinner* spinner = _CreateEnemy(static_cast<int>(j) + 1, entry.tier);
        // A failed creation costs only this entry; the remaining ones keep their own spawn points
        // because the index comes from the list position, not from the number spawned.
        if (!spinner) continue;
        for (SStats::Power p : entry.powerList) {
            GetLog().Info(std::string("equipping power: ") + PowerName(p) + " on " +
                          spinner->gameObject().name());
            const PowerData* data = DATAMANAGER != nullptr ? DATAMANAGER->GetPowerData(p) : nullptr;
            if (!data || !data->part) {
                GetLog().Error(std::string("Combat : SpawnMapEnemies : no part template for power ") +
                               PowerName(p) + " in the power catalogue; " + map->name() + " enemy " +
                               std::to_string(j) + " goes without it");
                continue;
            }
            spinner->Equip(*data->part.Get());
        }
        // Announced after the powers are equipped, so listeners of onSpawnEnemy receive the
        // finished spinner.
        _OnEnemySpawned(*spinner);
    }
    GetLog().Info("IM A BIG BOY");
}

void Combat::SpawnEnnemiesWithBudget(float budget) {
    GetLog().Warning("enemy count hardcoded at 4");
    GetLog().Info("Spawning budget: " + engine::FloatToText(budget) + " count: " + std::to_string(kBudgetEnemyCount));
    // The shares are cast to int, which is undefined for NaN or infinity. The Log effect can
    // produce such a value: a player tier of 0, used when there is no player spinner, gives the
    // logarithm of zero.
    if (!std::isfinite(budget)) {
        GetLog().Error(
            "Combat : SpawnEnnemiesWithBudget : the budget is not a finite number (check the budget "
            "effects and multipliers); no enemy is spawned");
        return;
    }
    float remaining = budget;
    for (int i = 0; i < kBudgetEnemyCount; ++i) {
        int tier = _TakeBudgetShare(remaining, kBudgetEnemyCount - i);
        GetLog().Info("spawning ennemy level " + std::to_string(tier) + ", remaining budget is " +
                      engine::FloatToText(remaining));
        SpawnEnemy(i, tier);
    }
}

int Combat::_TakeBudgetShare(float& remaining, int left) {
    // Each enemy takes the rounded-up average of what is left. A budget of 10 over four enemies
    // gives 3, 3, 2 and 2 while the cap is not reached: ceil(10/4) leaves 7, ceil(7/3) leaves 4,
    // ceil(4/2) leaves 2, and the last takes it. When the cap cuts a share, the excess stays in
    // `remaining` for the later enemies. `left` must be at least 1.
    int tier = static_cast<int>(std::ceil(remaining / static_cast<float>(left)));
    tier = std::min(tier, kBudgetMaxTier);
    remaining -= static_cast<float>(tier);
    return tier;
}

void Combat::SpawnEnemy(int id, int tier) {
    GetLog().Warning("spawning enemy, tier " + std::to_string(tier));
    if (Spinner* spinner = _CreateEnemy(id + 1, tier)) _OnEnemySpawned(*spinner);
}

void Combat::_OnEnemySpawned(Spinner& spinner) {
    // This count is what OnCombatStart tests to call the fight off, so both spawning paths have to
    // come through here for an enemy to be counted.
    ++_enemiesSpawned;
    onSpawnEnemy.Invoke(spinner);
}

// Builds one enemy, or returns nullptr after logging the reason. The template and the spawn point
// are resolved before anything is instantiated, so those failures leave no object behind; an
// instance without a Spinner is destroyed again. The caller must pass the result to
// _OnEnemySpawned, since nothing is counted or announced here.
Spinner* Combat::_CreateEnemy(int spawnIndex, int tier) {
    SO_MergeDatas* data = SO_MergeDatas::Instance(GetEngine());
    SO_MergeFamily* family = data ? data->GetFamily(MergeFamily::SpinnerEnemy, true) : nullptr;
    engine::Template* source = family ? family->GetTier(tier) : nullptr;
    if (!source) {
        GetLog().Error("Combat : no SpinnerEnemy template for tier " + std::to_string(tier) +
                       " in the merge data; that enemy is skipped");
        return nullptr;
    }
    engine::Transform* spawn = _SpawnPoint(spawnIndex, "spawning an enemy");
    if (!spawn) return nullptr;
    engine::GameObject* object = GetEngine().scene.Instantiate(*source, _SpinnerFolder.Get());
    Spinner* spinner = object ? object->GetComponent<Spinner>() : nullptr;
    if (!spinner) {
        GetLog().Error("Combat : the SpinnerEnemy template " + source->name() +
                       " has no Spinner; that enemy is skipped");
        if (object) Destroy(*object);
        return nullptr;
    }
    object->transform().SetPosition(spawn->position());
    spinner->bEndTr = _bEndTr;
    return spinner;
}

// The game's map, its spawn root and the indexed child may each be missing; all three cases end in
// the same logged nullptr, and `operation` tells the log which step was skipped.
engine::Transform* Combat::_SpawnPoint(int index, const char* operation) const {
    Map* map = GAME != nullptr ? GAME->map().Get() : nullptr;
    engine::Transform* spawns = map && map->spawns != nullptr ? map->spawns.Get() : nullptr;
    engine::Transform* point = spawns ? spawns->GetChild(index) : nullptr;
    if (!point)
        GetLog().Error(std::string("Combat : ") + operation + " : the map " + (map ? map->name() : "(none)") +
                       " has no spawn point " + std::to_string(index) + "; that step is skipped");
    return point;
}

// ---- budget ---------------------------------------------------------------------------------

float Combat::GetBudgetEffect(float value, EffectOnBudget effectType, float multiplier) {
    // With value 8 and multiplier 2 the cases give 0, 3, 8, 16 and 64 in order. Log uses the
    // multiplier as its base, so a finite result needs a positive value and a positive multiplier
    // other than 1. Exponential uses it as the power, not as the base.
    switch (effectType) {
        case EffectOnBudget::None:
            return 0.0f;
        case EffectOnBudget::Log:
            return std::log(value) / std::log(multiplier);
        case EffectOnBudget::Fixed:
            return value;
        case EffectOnBudget::Linear:
            return multiplier * value;
        case EffectOnBudget::Exponential:
            return std::pow(value, multiplier);
    }
    return 0.0f;
}

float Combat::_GetBudget(int level, int playerTier) {
    float a = GetBudgetEffect(static_cast<float>(level), levelEffectOnBudget, levelEffectMutiplier);
    float t = GetBudgetEffect(static_cast<float>(playerTier), playerTierEffectOnBudget, tierEffectMutiplier);
    GetLog().Info("level " + std::to_string(level) + ", player tier " + std::to_string(playerTier) +
                  ", budget effects " + engine::FloatToText(a) + " and " + engine::FloatToText(t));
    // The two effects add up before the random factor applies: effects of 6 and 2 with a factor of
    // 1.5 make a budget of 12.
    float budget = a + t;
    if (!useRandomBudgetRange) return budget;
    float r = GetRandom().Range(minBudgetMultiplier, maxBudgetMultiplier);
    GetLog().Info("random multiplier is " + engine::FloatToText(r));
    return budget * r;
}

void Combat::_OverrideBudgetEffect(EffectOnBudget levelEffect, float levelMultiplier,
                                   EffectOnBudget tierEffect, float tierMultiplier) {
    levelEffectOnBudget = levelEffect;
    levelEffectMutiplier = levelMultiplier;
    playerTierEffectOnBudget = tierEffect;
    tierEffectMutiplier = tierMultiplier;
}

void Combat::_OverrideRandomBudget(bool toggle, float min, float max) {
    useRandomBudgetRange = toggle;
    minBudgetMultiplier = min;
    maxBudgetMultiplier = max;
    _ClampBudgetRange();
}

void Combat::_ClampBudgetRange() {
    // An inverted range is repaired by lowering the minimum: 1.5 to 1.2 becomes 1.2 to 1.2. The
    // maximum is never changed.
    minBudgetMultiplier = std::min(minBudgetMultiplier, maxBudgetMultiplier);
}

// ---- touches and states ---------------------------------------------------------------------

void Combat::_OnClick() {
    // The engine shows no start-up splash screen, so only the object's activity and the combat
    // mode gate the touch.
    if (!_combatModeOn || !gameObject().activeInHierarchy()) return;
    // The frame test keeps a touch handled in the same frame as the switch to WaitForInput from
    // starting the fight at once.
    if (state == StateCombat::WaitForInput && _switchedStateAtFrame != GetTime().frameCount)
        SwitchState(StateCombat::Fight);
    // The state is read again after the possible switch, so the touch that starts the fight also
    // shows the stick.
    if (state == StateCombat::Fight && _jstick != nullptr) _jstick->ToggleShow(true);
}

void Combat::_OnClickReleased() {
    // There is no state test here, so a release after the fight has ended still hides the stick.
    if (_jstick != nullptr) _jstick->ToggleShow(false);
}

// Changes the state and tells the listeners, refusing a switch to the current state. The EndPeriod
// work runs before the state is assigned and the event comes last, so listeners see the new state,
// the started countdown and the final board figures.
void Combat::SwitchState(StateCombat _newState) {
    if (_newState == state) {
        GetLog().Warning("Combat : Cant switch to same state internal");
        return;
    }
    if (_newState == StateCombat::EndPeriod) {
        _timer = _endOfCombatTime;
        int defeated = 0;
        int standing = 0;
        // With three enemies of which two are defeated, one is standing: the place is 2 and the
        // stamps are 2. A win leaves nobody standing and gives place 1. Children without a Spinner
        // are not counted.
        if (_SpinnerFolder != nullptr)
            for (engine::Transform* child : _SpinnerFolder->children())
                if (Spinner* s = child->gameObject().GetComponent<Spinner>())
                    ++(s->state == Spinner::State::Defeat ? defeated : standing);
        // The board may be absent from the scene; its figures are kept either way.
        lastBoardPlace = standing + 1;
        lastBoardStamps = defeated;
        if (_outCounter != nullptr) {
            _outCounter->SetPosition(lastBoardPlace);
            // Stamps are revealed over one second of real time.
            _outCounter->DisplayStamps(lastBoardStamps, 1.0f);
        }
        if (_jstick != nullptr) _jstick->ToggleShow(false);
    }
    StateCombat old = state;
    state = _newState;
    _switchedStateAtFrame = GetTime().frameCount;
    onStateCombatChange.Invoke(_newState, old);
}

void Combat::_CheckPlayerSpinner() {
    // Without a player spinner this check cannot end the fight.
    if (PLAYER == nullptr || PLAYER->spinner == nullptr) return;
    if (PLAYER->spinner->state == Spinner::State::Defeat) OnPlayerLose();
}

void Combat::_CheckOpposingSpinners() {
    bool anyAlive = false;
    if (_SpinnerFolder != nullptr) {
        for (engine::Transform* child : _SpinnerFolder->children()) {
            Spinner* s = child->gameObject().GetComponent<Spinner>();
            if (!s || s->state == Spinner::State::Defeat) continue;
            // Written only while an enemy is alive. In the frame the last one falls nothing is
            // assigned, so the reference still points to the enemy that was standing last, and
            // OnPlayerWin hands it to the combat camera. With several alive, the last in child
            // order is kept.
            lastEnemySpinner = engine::Ref<engine::Transform>(child);
            anyAlive = true;
        }
    }
    // An empty or missing folder also counts as beaten; OnCombatStart avoids an immediate win of
    // that kind by calling off a fight that spawned nobody.
    if (!anyAlive) OnPlayerWin();
}

void Combat::OnPlayerLose() {
    // Assigned directly, so onStateCombatChange does not fire here. Listeners first meet
    // PlayerLose as the old state when Update switches to EndPeriod; PlayerWin below works the
    // same way.
    state = StateCombat::PlayerLose;
    if (_combatCam != nullptr) _combatCam->OnPlayerDefeat();
}

void Combat::OnPlayerWin() {
    state = StateCombat::PlayerWin;
    if (_combatCam != nullptr) _combatCam->OnPlayerWin(lastEnemySpinner);
}

}  // namespace Zolva
