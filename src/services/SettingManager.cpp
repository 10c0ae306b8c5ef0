/*
 * Runs the settings panel: it decides which buttons appear, wires them and keeps their colours in
 * step with the stored settings. Awake applies the configuration, then Start adds the language
 * button if there is a choice and hides the button holder if nothing is left in it. The toggles
 * change the value in the data manager first and then call UpdateIHM, which reads it back, so the
 * panel holds no copy of the settings.
 */
#include "services/SettingManager.h"

#include "data/SoundManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ABTestingManager.h"
#include "services/AdsManager.h"
#include "services/I18nManager.h"
#include "services/VibrationManager.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

void SettingManager::Reflect(engine::Reflector& r) {
    r("bClose", bClose);
    r("bDataPrivacy", bDataPrivacy);
    r("bSoundEffect", bSoundEffect);
    r("bSoundMusic", bSoundMusic);
    r("bVibration", bVibration);
    r("panelBts", panelBts);
    r("content", content);
    r("bLang", bLang);
    r("tVersion", tVersion);
    r("bVersion", bVersion);
}

void SettingManager::_ShowButton(const engine::Ref<engine::Button>& button, bool show) {
    if (button) button->gameObject().SetActive(show);
}

// Looks at the button's own switch, not at its parents. Start uses the result to switch panelBts,
// and an inactive parent would otherwise make its buttons count as hidden.
bool SettingManager::_Shown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject().activeSelf();
}

void SettingManager::Awake() {
    BaseManager::Awake();
    if (!IsInit()) return;
    const ZolvaConfig& config = ZOLVAMANAGER->config();
    _ShowButton(bSoundEffect, config.SoundEffect);
    _ShowButton(bSoundMusic, config.SoundMusic);
    _ShowButton(bVibration, config.Vibration);
    // Stays hidden until Start has counted the languages.
    _ShowButton(bLang, false);
    if (tVersion) tVersion->SetText(VersionText());
}

std::string SettingManager::VersionText() {
    std::string line = "v" + GetEngine().platform.appVersion() + "  sdk" + ZolvaConfig::VERSION;
    std::string sample = IsInit() && ZOLVAMANAGER->abTestingManager ? ZOLVAMANAGER->abTestingManager->GetPlayerSample() : "";
    // Without a sample the brackets are left out too.
    if (!sample.empty()) line += " (" + sample + ")";
    return line;
}

void SettingManager::Start() {
    I18nManager* languages = IsInit() ? ZOLVAMANAGER->i18nManager.Get() : nullptr;
    // One language leaves nothing to switch to, so the button needs at least two.
    if (languages && languages->Languages().size() > 1) {
        _ShowButton(bLang, true);
        _ShowFlag();
    }
    // Must follow the language check above: with the three toggles disabled, bLang alone can keep
    // the holder visible.
    bool anyShown = _Shown(bSoundEffect) || _Shown(bSoundMusic) || _Shown(bVibration) || _Shown(bLang);
    if (panelBts) panelBts->SetActive(anyShown);
    if (bClose) bClose->onClick.AddListener(*this, [this] { Hide(); });
    if (bDataPrivacy)
        bDataPrivacy->onClick.AddListener(*this, [] {
            if (IsInit() && ZOLVAMANAGER->adsManager) ZOLVAMANAGER->adsManager->DisplayGDPR();
        });
    if (bSoundEffect) bSoundEffect->onClick.AddListener(*this, [this] { ToggleSoundEffect(); });
    if (bSoundMusic) bSoundMusic->onClick.AddListener(*this, [this] { ToggleSoundMusic(); });
    if (bVibration) bVibration->onClick.AddListener(*this, [this] { ToggleVibration(); });
    if (bLang) bLang->onClick.AddListener(*this, [this] { NextLanguage(); });
    if (bVersion) bVersion->onClick.AddListener(*this, [this] { TapVersion(); });
    UpdateIHM();
}

void SettingManager::Show() {
    // The colours are refreshed on each opening, since the settings may have changed while the
    // panel was closed.
    gameObject().SetActive(true);
    UpdateIHM();
}

void SettingManager::Hide() {
    gameObject().SetActive(false);
}

bool SettingManager::IsShown() const {
    return gameObject().activeInHierarchy();
}

void SettingManager::ToggleSoundEffect() {
    if (!IsInit() || !ZOLVAMANAGER->dataManager) return;
    ZOLVAMANAGER->dataManager->ToggleSoundEffect();
    UpdateIHM();
}

void SettingManager::ToggleSoundMusic() {
    if (!IsInit() || !ZOLVAMANAGER->dataManager) return;
    ZOLVAMANAGER->dataManager->ToggleSoundMusic();
    // Comes after the toggle, so that the sound manager acts on the new setting.
    if (ZOLVAMANAGER->soundManager) ZOLVAMANAGER->soundManager->CheckStartStopMusic();
    UpdateIHM();
}

void SettingManager::ToggleVibration() {
    if (!IsInit() || !ZOLVAMANAGER->dataManager) return;
    ZOLVAMANAGER->dataManager->ToggleVibration();
    // Felt only when vibration is now on.
    if (ZOLVAMANAGER->vibrationManager) ZOLVAMANAGER->vibrationManager->LightImpact(0.03f, "");
    UpdateIHM();
}

void SettingManager::NextLanguage() {
    if (!IsInit() || !ZOLVAMANAGER->i18nManager) return;
    ZOLVAMANAGER->i18nManager->NextLanguages();
    // The flag is fetched after the switch, so it belongs to the new language.
    _ShowFlag();
}

void SettingManager::_ShowFlag() {
    if (!bLang || !IsInit() || !ZOLVAMANAGER->i18nManager) return;
    if (auto* image = bLang->gameObject().GetComponent<engine::Image>())
        image->SetSprite(ZOLVAMANAGER->i18nManager->GetSprite());
}

// Each tap is compared with the one just before it. Taps at 10.0 and 10.2 are 0.2 apart, under
// 0.3, and open the debugger; a third at 10.4 opens it again, because the time is stored on every
// tap. The initial -1 marks that there was no earlier tap.
void SettingManager::TapVersion() {
    float now = static_cast<float>(GetTime().time);
    bool second = _versionLastClick >= 0.0f && now - _versionLastClick < kDoubleTapSeconds;
    _versionLastClick = now;
    if (second && IsInit() && ZOLVAMANAGER->adsManager) ZOLVAMANAGER->adsManager->ShowMediationDebugger();
}

void SettingManager::_Tint(const engine::Ref<engine::Button>& button, bool on) {
    if (!button) return;
    // Colours the Image on the button's own object; a button without one keeps its look.
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->SetColor(on ? COLOR_ON : COLOR_OFF);
}

// Tints only the toggles the configuration enables, the same ones Awake left visible. Without a
// data manager the colours stay as they are.
void SettingManager::UpdateIHM() {
    if (!IsInit() || !ZOLVAMANAGER->dataManager) return;
    ZolvaDataManager& data = *ZOLVAMANAGER->dataManager;
    const ZolvaConfig& config = ZOLVAMANAGER->config();
    if (config.SoundEffect) _Tint(bSoundEffect, data.GetSoundEffect());
    if (config.SoundMusic) _Tint(bSoundMusic, data.GetSoundMusic());
    if (config.Vibration) _Tint(bVibration, data.GetVibration());
}

}  // namespace Zolva::GameUtils
