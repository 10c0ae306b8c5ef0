/*
 * Ties music and jingles to game events and keeps no playback state of its own. Start registers
 * the listeners once, and each event then asks the sound service to play, so a missing service
 * just means silence. Whether the sound is heard is decided in that service.
 */
#include "data/GameSounds.h"

#include "combat/Combat.h"
#include "data/SoundManager.h"
#include "engine/app/Engine.h"
#include "framework/GameManager.h"

namespace Zolva {

using GameUtils::SoundManager;

void GameSounds::Reflect(engine::Reflector& r) {
    r("homeMusic", homeMusic);
    r("fightMusic", fightMusic);
    r("musicVolume", musicVolume);
    r("winEffect", winEffect);
    r("loseEffect", loseEffect);
    r("buttonEffect", buttonEffect);
    r("buttonVolume", buttonVolume);
}

// On the first frame the game, its managers and the hub are all up.
void GameSounds::Start() {
    // Registered before the Game check, so buttons sound even in a scene without a Game.
    GetEngine().ui.onAnyButtonClick.AddListener(*this, [this] { SoundManager::Play(buttonEffect, buttonVolume); });
    if (GAME == nullptr) {
        GetLog().Warning("GameSounds : no Game in the scene; no music follows the game's state");
        return;
    }
    GAME->onStateChange.AddListener(*this, [this](Game::States state) { _OnStateChange(state); });
    // The first Home was entered before this listener existed.
    _OnStateChange(GAME->state());
    // Without a manager or combat only the win and lose jingles are left out.
    Combat* combat = GAME->gManager != nullptr ? GAME->gManager->cManager.Get() : nullptr;
    if (combat)
        combat->onStateCombatChange.AddListener(*this, [this](StateCombat state, StateCombat) { _OnCombatChange(state); });
}

void GameSounds::_OnStateChange(Game::States state) {
    SoundManager* sound = SoundManager::Get();
    if (!sound) return;
    // The name check lets the home track run on when Home is entered again; without it the track
    // would be set and played anew.
    if (state == Game::States::Home && sound->musicName() != homeMusic) sound->PlayMusic(homeMusic, musicVolume);
    if (state == Game::States::Playing) sound->PlayMusic(fightMusic, musicVolume);
}

void GameSounds::_OnCombatChange(StateCombat state) {
    if (state == StateCombat::PlayerWin) SoundManager::Play(winEffect);
    if (state == StateCombat::PlayerLose) SoundManager::Play(loseEffect);
}

}  // namespace Zolva
