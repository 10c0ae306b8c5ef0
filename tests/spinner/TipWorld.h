// A fight-like world for part behaviours: the game in Playing, one input manager, a flat arena,
// and helpers to spawn the player's or an enemy's spinner with a given part, at rest and moving.
#pragma once

#include <string>

#include "engine/scene/Template.h"
#include "framework/Game.h"
#include "input/InputManager.h"
#include "spinner/PartBehaviours.h"
#include "spinner/SCore.h"
#include "support/SpinnerWorld.h"

namespace testing_support {

class TipWorld : public SpinnerWorld {
protected:
    void SetUp() override {
        Zolva::InputManager::Instance = nullptr;
        input = &Make("InputManager").AddComponent<Zolva::InputManager>();
        game = &Make("Game").AddComponent<Zolva::Game>();
        MakeFlatArena();
        // The game enters Home on its first frame.
        Frames(1);
        game->SetState(Zolva::Game::States::Playing);
    }
    void TearDown() override {
        SpinnerWorld::TearDown();
        Zolva::InputManager::Instance = nullptr;
    }

    // A spinner from `spinnerPath` with `part` equipped (empty keeps the template's), at rest, in
    // physical mode, after its first frame (so a player's tip listens to touches).
    Zolva::Spinner& Spawn(const std::string& spinnerPath, const std::string& part, const glm::vec3& at) {
        Zolva::Spinner& s = SpawnSpinner(spinnerPath, at);
        if (!part.empty()) {
            auto* t = engine.resources.Load<engine::Template>(part);
            EXPECT_NE(t, nullptr) << part;
            if (t) s.Equip(*t);
        }
        s.SetDisplayMode(false);
        Frames(1);
        // Back where it was asked for: an enemy starts with a small random velocity.
        s.transform().SetPosition(at);
        s.spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
        return s;
    }
    Zolva::Spinner& SpawnPlayer(const std::string& part = "", const glm::vec3& at = glm::vec3(0.0f)) {
        return Spawn("Spinners/SpinnerPlayer", part, at);
    }
    Zolva::Spinner& SpawnEnemy(const std::string& part = "", const glm::vec3& at = glm::vec3(0.0f)) {
        return Spawn("Spinners/SpinnerNeutral_T0", part, at);
    }

    // The joystick reads `offset` (screen pixels) without a touch: the centre is put behind the pointer.
    void AimJoystick(glm::vec2 offset) { input->joystickCenter = input->PointerPosition() - offset; }

    engine::ScriptedInput& script() { return engine.input.scripted; }

    template <class T>
    static T& TipOf(Zolva::Spinner& s) {
        auto* tip = dynamic_cast<T*>(s.tip());
        EXPECT_NE(tip, nullptr);
        return *tip;
    }

    Zolva::InputManager* input = nullptr;
    Zolva::Game* game = nullptr;
};

}  // namespace testing_support
