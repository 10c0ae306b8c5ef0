// The settings panel opened from the home screen: toggles for effects, music and vibration
// (tinted on or off), the language button with the current flag, the data-privacy button and
// the version line. Every choice is stored at once in the toolkit's store.
#pragma once

#include <glm/glm.hpp>

#include "services/BaseManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Zolva::GameUtils {

class SettingManager : public BaseManager {
public:
    ENGINE_COMPONENT(SettingManager)

    static constexpr glm::vec4 COLOR_ON{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 COLOR_OFF{0.7f, 0.7f, 0.7f, 1.0f};
    // Two taps on the version line closer than this (seconds of game time) open the debugger.
    static constexpr float kDoubleTapSeconds = 0.3f;

    engine::Ref<engine::Button> bClose, bDataPrivacy, bSoundEffect, bSoundMusic, bVibration;
    engine::Ref<engine::GameObject> panelBts;  // holds the toggle buttons
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Button> bLang;
    engine::Ref<engine::Text> tVersion;
    engine::Ref<engine::Button> bVersion;
    float _versionLastClick = -1.0f;

    void Reflect(engine::Reflector& r) override;

    // Opens the panel.
    void Show();
    void Hide();
    bool IsShown() const;
    void UpdateIHM();
    // "v1.4  sdk1.32.0 (2-A)": the app and toolkit versions and the player's sample.
    std::string VersionText();

    void ToggleSoundEffect();
    void ToggleSoundMusic();
    void ToggleVibration();
    void NextLanguage();
    // A tap on the version line at this time (game seconds).
    void TapVersion();

protected:
    void Awake() override;
    void Start() override;

private:
    void _ShowFlag();
    static void _Tint(const engine::Ref<engine::Button>& button, bool on);
    static void _ShowButton(const engine::Ref<engine::Button>& button, bool show);
    static bool _Shown(const engine::Ref<engine::Button>& button);
};

}  // namespace Zolva::GameUtils
