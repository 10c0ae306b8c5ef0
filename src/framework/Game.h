// The top of the game flow: Home, Playing, Lose and Win, the menus shown for each, the arena
// rebuilt on every return Home, and the fixed feature flags other code consults.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "framework/GameEnums.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class GameManager;
class Map;
class PlayerInventory;
class MergeChestSpinner;
class MenuHome;
class MenuGame;
class MenuLose;
class MenuWin;

class Game : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Game)

    enum class States { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4, Garage = 5 };
    using StateEvent = engine::Event<States>;

    engine::Ref<GameManager> gManager;
    StateEvent onStateChange;
    engine::Ref<PlayerInventory> playerInventory;
    engine::Ref<MergeChestSpinner> mergeChest;
    engine::Ref<MenuHome> menuHome;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuLose> menuLose;
    engine::Ref<MenuWin> menuWin;
    // Fired when a won level earns the level-up reward for the garage chest (true: as a bubble).
    engine::Event<bool> onLevelUpReward;
    // The draw in [0, 1] that decides the reward from level 5 on; empty uses the engine's random.
    std::function<float()> levelUpRewardDraw;

    States state() const { return _state; }
    void SetState(States value);
    const engine::Ref<Map>& map() const { return _map; }
    void SetMap(Map* value);

    void Win();
    void Lose();
    void Reset();
    void HideAllMenus();

    bool AB_RelativeSpeed() const;
    bool AB_ActiveJoystick() const;
    bool AB_StartT1() const { return false; }
    bool AB_PlayerBuff15Percent() const { return false; }
    bool AB_PlayerBuff30Percent() const { return false; }
    bool AB_CombatGroupCam() const { return false; }
    bool AB_WallObstacle() const { return false; }
    bool AB_Bumpers() const { return false; }
    bool AB_FirstLaunchInFight() const { return false; }
    bool AB_BubbleSpinnerPlayer_01() const { return false; }
    bool AB_BubbleSpinnerPlayer_005() const { return false; }
    bool AB_BubbleJokerAndSpinner02() const { return false; }
    bool AB_NoVibration() const { return false; }
    bool AB_WallAndBumpers() const { return false; }
    bool AB_BubbleJoker() const { return true; }
    bool AB_BubbleSpinnerPlayer() const { return true; }
    bool AB_BubbleSpinnerPlayer_02() const { return true; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void _EnterState(States value, States previous);
    void _ShowMenu(States state);
    void _AddLevelUpReward(bool asBubble);

    States _state = States::None;
    engine::Ref<Map> _map;
};

const char* ToString(Game::States state);

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::Game::States> {
    static const EnumInfo* Get();
};
