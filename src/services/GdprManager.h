// The consent screen, in three steps: accept all or say no (step 1); accept all or choose
// (step 2); two switches, analytics and personalised ads, saved as chosen (step 3). It is
// shown at every launch until it has been answered once, before the first fight, and again
// from the settings panel. Answers go to the settings store, then to every service.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/BaseManager.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace Zolva::GameUtils {

class GdprManager : public BaseManager {
public:
    ENGINE_COMPONENT(GdprManager)

    // The marker in the screen's texts that stands for the game's name.
    static constexpr const char* GAME_MARKER = "[GAME]";

    engine::Ref<engine::GameObject> canvas;  // the whole screen
    engine::Ref<engine::GameObject> step1, step2, step3;
    engine::Ref<engine::Button> bS1Accept, bS1No, bS2Accept, bS2Next, bS3Accept, bS3Back;
    engine::Ref<engine::Toggle> togAnalytics, togAds;
    // One button per ad partner, opening the privacy page at the same index.
    std::vector<engine::Ref<engine::Button>> partnerButtons;
    std::vector<std::string> partnerUrls;

    void Reflect(engine::Reflector& r) override;

    // Shows step 1 with the switches set from the stored answers; `action` runs once answered.
    void Show(std::function<void()> action);
    bool IsShown() const;
    // Both consents given, screen closed.
    void Accept();
    // The switches' states stored, screen closed.
    void SaveChoices();
    void ShowStep(int step);

protected:
    void Awake() override;
    void Start() override;

private:
    void _Close();
    void _ReplaceMarker();

    std::function<void()> _action;
};

}  // namespace Zolva::GameUtils
