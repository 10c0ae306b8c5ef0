// The game's sounds that follow its events rather than one call site: the music of home and of
// the fight, the result jingles when the end-of-fight board shows, and the tap of every button.
// Sounds of single actions (impacts, powers, defeats, merges) are played where they happen.
#pragma once

#include <string>

#include "combat/CombatTypes.h"
#include "framework/Game.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class GameSounds : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(GameSounds)

    std::string homeMusic = "Home";
    std::string fightMusic = "Fight";
    float musicVolume = 0.5f;
    std::string winEffect = "Win";
    std::string loseEffect = "Lose";
    std::string buttonEffect = "ButtonTap";
    float buttonVolume = 0.8f;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void _OnStateChange(Game::States state);
    void _OnCombatChange(StateCombat state);
};

}  // namespace Zolva
