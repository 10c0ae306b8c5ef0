/*
 * Runs the three-step consent screen and stores its answers. Awake hides the canvas, then shows
 * step 1 if no answer is stored; Start wires the buttons and puts the game's name into the texts.
 * ShowStep moves between steps, while Accept and SaveChoices write both consents to the data
 * manager and end in _Close, which hides the screen, tells the hub and runs the pending action.
 */
#include "services/GdprManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/I18nManager.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

void GdprManager::Reflect(engine::Reflector& r) {
    r("canvas", canvas);
    r("step1", step1);
    r("step2", step2);
    r("step3", step3);
    r("bS1Accept", bS1Accept);
    r("bS1No", bS1No);
    r("bS2Accept", bS2Accept);
    r("bS2Next", bS2Next);
    r("bS3Accept", bS3Accept);
    r("bS3Back", bS3Back);
    r("togAnalytics", togAnalytics);
    r("togAds", togAds);
    r("partnerButtons", partnerButtons);
    r("partnerUrls", partnerUrls);
}

// The canvas is hidden before the stored answer is checked; the other way round, the screen that
// Show has just opened would be hidden again.
void GdprManager::Awake() {
    BaseManager::Awake();
    if (canvas) canvas->SetActive(false);
    // Never answered: asked from the first frame, before the first fight.
    if (IsInit() && ZOLVAMANAGER->dataManager && !ZOLVAMANAGER->dataManager->IsGdprAnswered()) Show(nullptr);
}

void GdprManager::Start() {
    auto wire = [this](const engine::Ref<engine::Button>& button, std::function<void()> act) {
        if (button) button->onClick.AddListener(*this, std::move(act));
    };
    wire(bS1Accept, [this] { Accept(); });
    wire(bS1No, [this] { ShowStep(2); });
    wire(bS2Accept, [this] { Accept(); });
    wire(bS2Next, [this] { ShowStep(3); });
    wire(bS3Accept, [this] { SaveChoices(); });
    wire(bS3Back, [this] { ShowStep(2); });
    // Stops at the shorter list, so a button without a matching page stays unwired. The lambda
    // holds its own copy of the string, because it outlives the loop variable.
    for (size_t i = 0; i < partnerButtons.size() && i < partnerUrls.size(); ++i) {
        std::string url = partnerUrls[i];
        wire(partnerButtons[i], [this, url] { GetEngine().platform.OpenURL(url, GetLog()); });
    }
    if (IsInit() && ZOLVAMANAGER->i18nManager)
        ZOLVAMANAGER->i18nManager->onChange.AddListener(*this, [this] { _ReplaceMarker(); });
    _ReplaceMarker();
}

// NextLanguages rewrites the localised texts before it raises onChange, which can bring the marker
// back, so this runs again after each switch.
void GdprManager::_ReplaceMarker() {
    if (!canvas || !IsInit()) return;
    const std::string& name = ZOLVAMANAGER->config().Name;
    std::vector<engine::Text*> texts;
    canvas->GetComponentsInChildren<engine::Text>(texts, true);
    for (engine::Text* text : texts) {
        std::string value = text->text;
        // The search resumes after the inserted name, so a name that itself contains the marker
        // cannot cause an endless loop.
        for (size_t at = value.find(GAME_MARKER); at != std::string::npos; at = value.find(GAME_MARKER, at + name.size()))
            value.replace(at, std::char_traits<char>::length(GAME_MARKER), name);
        if (value != text->text) text->SetText(value);
    }
}

void GdprManager::Show(std::function<void()> action) {
    _action = std::move(action);
    if (IsInit() && ZOLVAMANAGER->dataManager) {
        ZolvaDataManager& data = *ZOLVAMANAGER->dataManager;
        if (togAnalytics) togAnalytics->SetIsOnWithoutNotify(data.GetGdprAnalytics());
        if (togAds) togAds->SetIsOnWithoutNotify(data.GetGdprAds());
    }
    ShowStep(1);
}

bool GdprManager::IsShown() const {
    return canvas && canvas->activeInHierarchy();
}

void GdprManager::ShowStep(int step) {
    if (step1) step1->SetActive(step == 1);
    if (step2) step2->SetActive(step == 2);
    if (step3) step3->SetActive(step == 3);
    if (canvas) canvas->SetActive(true);
}

void GdprManager::Accept() {
    if (IsInit() && ZOLVAMANAGER->dataManager) {
        ZOLVAMANAGER->dataManager->SetGdprAnalytics(true);
        ZOLVAMANAGER->dataManager->SetGdprAds(true);
    }
    _Close();
}

// A switch that is not set on the component is stored as a refusal.
void GdprManager::SaveChoices() {
    if (IsInit() && ZOLVAMANAGER->dataManager) {
        ZOLVAMANAGER->dataManager->SetGdprAnalytics(togAnalytics && togAnalytics->isOn);
        ZOLVAMANAGER->dataManager->SetGdprAds(togAds && togAds->isOn);
    }
    _Close();
}

// The action is moved out and _action cleared before the call, so an action that calls Show again
// does not lose the new one.
void GdprManager::_Close() {
    if (canvas) canvas->SetActive(false);
    if (IsInit()) ZOLVAMANAGER->OnConsentAnswered();
    std::function<void()> action = std::move(_action);
    _action = nullptr;
    if (action) action();
}

}  // namespace Zolva::GameUtils
