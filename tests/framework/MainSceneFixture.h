// The game's real scene (content/scenes/Main.json) loaded headless, with the process-wide slots
// cleared around every test, and small steps a fight needs: play, tap, defeat spinners.
#pragma once

#include <filesystem>
#include <vector>

#include "app/SceneLoader.h"
#include "combat/Combat.h"
#include "combat/Map.h"
#include "combat/SlopeManager.h"
#include "data/DataManager.h"
#include "data/ResourcesManager.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/GameTypes.h"
#include "framework/Player.h"
#include "input/InputManager.h"
#include "input/JoyStick.h"
#include "merge/SO_MergeDatas.h"
#include "services/ZolvaManager.h"
#include "spinner/Spinner.h"
#include "support/Consent.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

namespace testing_support {

class MainSceneFixture : public SceneFixture {
protected:
    MainSceneFixture() {
        ClearSlots();
        engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
        Zolva::RegisterGameTypes(engine);
        AnswerConsent(engine.prefs());
    }
    ~MainSceneFixture() override { ClearSlots(); }

    static void ClearSlots() { testing_support::ClearGameSlots(); }

    // Loads the scene; with `firstFrame` the start-up frame runs too (the game enters Home).
    void Load(bool firstFrame = true) {
        ASSERT_NE(app::LoadScene(engine), nullptr);
        if (firstFrame) Frames(1);
    }

    Zolva::Game& game() const { return *Zolva::ZolvaBehaviour::GAME; }
    Zolva::GameManager& gameManager() const { return *game().gManager; }
    Zolva::Combat& combat() const { return *gameManager().cManager; }
    Zolva::Spinner& playerSpinner() const { return *Zolva::ZolvaBehaviour::PLAYER->spinner; }
    Zolva::DataManager& data() const { return *Zolva::ZolvaBehaviour::DATAMANAGER; }
    Zolva::Map& map() const { return *game().map(); }
    int level() const { return data().GetLevel(); }

    // The enemies of the fight, in folder order.
    std::vector<Zolva::Spinner*> Enemies() const {
        std::vector<Zolva::Spinner*> out;
        for (engine::Transform* child : combat()._SpinnerFolder->children())
            if (auto* s = child->gameObject().GetComponent<Zolva::Spinner>()) out.push_back(s);
        return out;
    }

    // A tap in the middle of the screen: press this frame, release the next.
    void Tap() {
        engine.input.scripted.Tap({624.0f, 1344.0f});
        Frames(2);
    }

    // Playing, then the touch that starts the fight.
    void StartFight() {
        game().SetState(Zolva::Game::States::Playing);
        Frames(1);
        Tap();
    }

    static void DefeatAll(const std::vector<Zolva::Spinner*>& spinners) {
        for (Zolva::Spinner* s : spinners) s->_OnDefeat();
    }
};

}  // namespace testing_support
