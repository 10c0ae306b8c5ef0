// The rating prompt: offered once, after a set number of finished games, when the
// configuration enables it. While it is on screen the ads hold interstitials back.
#pragma once

#include <string>

#include "services/BaseManager.h"

namespace engine {
class Button;
}

namespace Zolva::GameUtils {

class RateManager : public BaseManager {
public:
    ENGINE_COMPONENT(RateManager)

    // Stored 1 once the prompt was answered (rated or declined): it never comes back.
    static constexpr const char* RATE_DONE = "ZOLVA_RATE_DONE";

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> bRate;
    engine::Ref<engine::Button> bLater;
    int showAtLevelPlayed = 5;  // finished games before the prompt
    std::string rateUrl;        // the store page the rate button opens

    void Reflect(engine::Reflector& r) override;

    bool IsShow() const;
    // Shows the prompt when enabled and not answered yet; false otherwise.
    bool Show();
    // After a finished game: the prompt comes at exactly `showAtLevelPlayed` games.
    void CheckShow(int levelPlayed);

protected:
    void Awake() override;
    void Start() override;

private:
    void _Answer(bool rate);
};

}  // namespace Zolva::GameUtils
