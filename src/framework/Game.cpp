/*
 * Runs the game flow as a state machine. SetState stores the new state, tells the listeners, then
 * _EnterState swaps the menus, reports to analytics and sets the sub state. Win and Lose are
 * passing states: entering one calls SetState(Home) from inside, so listeners hear both changes
 * and the outer call returns with the game already Home. Entering Home also rebuilds the arena,
 * which is why the level has to advance before that nested call.
 */
#include "framework/Game.h"

#include "combat/Map.h"
#include "custom/PlayerInventory.h"
#include "data/DataManager.h"
#include "data/ResourcesManager.h"
#include "framework/GameManager.h"
#include "framework/MenuGame.h"
#include "framework/MenuHome.h"
#include "framework/MenuLose.h"
#include "framework/MenuWin.h"
#include "input/InputManager.h"
#include "merge/MergeChestSpinner.h"
#include "services/ABTestingManager.h"
#include "services/ZolvaManager.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

// From level 5 on, a won level gives the reward when the draw is at most this.
constexpr float kLevelUpRewardChance = 0.075f;
// Compared with the level read after the win has called NextLevel, not with the level that was
// just played.
constexpr int kFirstRewardLevel = 4;

}  // namespace

void Game::Reflect(engine::Reflector& r) {
    r("gManager", gManager);
    r("playerInventory", playerInventory);
    r("mergeChest", mergeChest);
    r("menuHome", menuHome);
    r("menuGame", menuGame);
    r("menuLose", menuLose);
    r("menuWin", menuWin);
}

void Game::Awake() {
    ZolvaBehaviour::Awake();
    SetGame(this);
    // Impacts read the flag through the spinner; it reads off once this game is gone.
    Spinner::relativeSpeedFlag = [game = engine::Ref<Game>(this)] {
        return game != nullptr && game->AB_RelativeSpeed();
    };
}

void Game::Start() {
    if (InputManager* input = InputManager::Instance.Get())
        input->activeJoystickFlag = [game = engine::Ref<Game>(this)] {
            return game != nullptr && game->AB_ActiveJoystick();
        };
    // _state starts as None, so this counts as a change: it runs the whole Home entry and builds
    // the first arena.
    SetState(States::Home);
}

void Game::SetMap(Map* value) {
    _map = engine::Ref<Map>(value);
}

void Game::SetState(States value) {
    // Setting the current state again does nothing: no event, no menu change, no new arena.
    if (value == _state) return;
    States previous = _state;
    // Stored before the event, so a listener that reads state() sees the new value, while the
    // menus and the arena are still those of the old state.
    _state = value;
    onStateChange.Invoke(value);
    _EnterState(value, previous);
}

void Game::_EnterState(States value, States previous) {
    GameUtils::ZolvaManager* hub = ZOLVAMANAGER.Get();
    switch (value) {
        case States::Home:
            // A fight left without a result (the back button) closes its analytics game as a
            // loss, so that the next one is counted.
            if (previous == States::Playing && hub) hub->OnGameFinished(false, 0.0f);
            // The four menus are hidden before one is shown, so the entry need not know which was
            // open.
            HideAllMenus();
            _ShowMenu(States::Home);
            Reset();
            if (gManager != nullptr) gManager->SetSubState(SubState::Garage);
            break;
        case States::Playing:
            if (gManager != nullptr) gManager->SetSubState(SubState::Combat);
            if (hub && DATAMANAGER != nullptr) hub->OnGameStarted(DATAMANAGER->GetLevel());
            HideAllMenus();
            _ShowMenu(States::Playing);
            break;
        case States::Lose:
            if (hub) hub->OnGameFinished(false, 0.0f);
            HideAllMenus();
            _ShowMenu(States::Lose);
            // Home is entered with Lose as the previous state, so the fight reported as lost above
            // is not reported a second time.
            SetState(States::Home);
            break;
        case States::Win:
            // The next map is chosen for the new level.
            if (RESOURCESMANAGER != nullptr) RESOURCESMANAGER->SetMapLast(nullptr);
            if (hub) hub->OnGameFinished(true, 0.0f);
            // Must stay ahead of SetState(Home) below, whose Reset asks for the next map.
            if (DATAMANAGER != nullptr) DATAMANAGER->NextLevel();
            HideAllMenus();
            _ShowMenu(States::Win);
            SetState(States::Home);
            break;
        case States::None:
        case States::Garage:
            break;
    }
}

void Game::Win() {
    // A second result for the same fight stops here, because the first has already moved the state
    // on from Playing.
    if (_state != States::Playing) return;
    SetState(States::Win);
    // By now SetState has passed through Win to Home, so this is the level NextLevel left behind,
    // or the default without a data manager. At 4 the reward is certain and plain; at 5 a draw of
    // 0.05 gives it as a bubble and a draw of 0.2 gives nothing.
    int level = DATAMANAGER != nullptr ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
    if (level == kFirstRewardLevel) {
        _AddLevelUpReward(false);
    } else if (level > kFirstRewardLevel) {
        float draw = levelUpRewardDraw ? levelUpRewardDraw() : GetRandom().Value();
        if (draw <= kLevelUpRewardChance) _AddLevelUpReward(true);
    }
}

void Game::Lose() {
    if (_state == States::Playing) SetState(States::Lose);
}

void Game::Reset() {
    if (_map != nullptr) Destroy(_map->gameObject());
    // Cleared before the template is looked up, so the early return below leaves no reference to
    // the old arena.
    _map = nullptr;
    engine::Template* source = RESOURCESMANAGER != nullptr ? RESOURCESMANAGER->GetMap() : nullptr;
    if (!source) {
        GetLog().Error("Game : Reset found no map template; the arena stays empty");
        return;
    }
    // The arena is created under the game's own transform; _map then refers to the Map on its
    // root, or to nothing when there is none.
    engine::GameObject* root = GetEngine().scene.Instantiate(*source, &transform());
    Map* map = root ? root->GetComponent<Map>() : nullptr;
    if (!map)
        GetLog().Error("Game : Reset : the map template " + source->name() +
                       " has no Map component on its root");
    _map = engine::Ref<Map>(map);
}

void Game::HideAllMenus() {
    AMenu* menus[] = {menuHome.Get(), menuGame.Get(), menuLose.Get(), menuWin.Get()};
    for (AMenu* menu : menus)
        if (menu) menu->Hide();
}

// The menu of `state`; a scene without menus runs the flow all the same.
void Game::_ShowMenu(States state) {
    AMenu* menu = nullptr;
    switch (state) {
        case States::Home:
            menu = menuHome.Get();
            break;
        case States::Playing:
            menu = menuGame.Get();
            break;
        case States::Lose:
            menu = menuLose.Get();
            break;
        case States::Win:
            menu = menuWin.Get();
            break;
        case States::None:
        case States::Garage:
            break;
    }
    if (menu) menu->Display();
}

// The garage chest delivers the reward at the next switch to merge mode (the return Home has
// already switched it on, so it joins the chest after the combat chest's spinners).
void Game::_AddLevelUpReward(bool asBubble) {
    if (mergeChest != nullptr)
        mergeChest->AddObjectDataInChest(MergeFamily::MergeLevelUp, 0, asBubble);
    else
        GetLog().Error("Game : no merge chest (mergeChest); the level-up reward is lost");
    // Fired after the chest has been handed the reward, so a listener finds it already added.
    onLevelUpReward.Invoke(asBubble);
}

bool Game::AB_RelativeSpeed() const {
    GameUtils::ZolvaManager* hub = ZOLVAMANAGER.Get();
    // Without the hub or its testing manager the flag reads false, so callers need no null checks
    // of their own.
    return hub && hub->abTestingManager != nullptr && hub->abTestingManager->IsPlayerSample("RelativeSpeed");
}

bool Game::AB_ActiveJoystick() const {
    GameUtils::ZolvaManager* hub = ZOLVAMANAGER.Get();
    return hub && hub->abTestingManager != nullptr && hub->abTestingManager->IsPlayerSample("ActiveJoystick");
}

const char* ToString(Game::States state) {
    switch (state) {
        case Game::States::None:
            return "None";
        case Game::States::Home:
            return "Home";
        case Game::States::Playing:
            return "Playing";
        case Game::States::Lose:
            return "Lose";
        case Game::States::Win:
            return "Win";
        case Game::States::Garage:
            return "Garage";
    }
    // Reached just for a number cast to States that matches none of its values; the switch covers
    // the named ones.
    return "?";
}

}  // namespace Zolva

const engine::EnumInfo* engine::EnumNames<Zolva::Game::States>::Get() {
    // Static, so the returned pointer stays valid for the whole run. The numbers repeat the values
    // of Game::States and must change together with them.
    static const EnumInfo info{
        "Game.States", {{"None", 0}, {"Home", 1}, {"Playing", 2}, {"Lose", 3}, {"Win", 4}, {"Garage", 5}}};
    return &info;
}
