/*
 * Polls the preference store's health each frame and turns a problem into one on-screen notice. A
 * non-empty _shown means a notice is up: Update then only runs its timer, and looks at the health
 * again once _Hide has cleared the text. Two problems at once are therefore told one after the
 * other, the unreadable save first.
 */
#include "data/SaveNotice.h"

#include <filesystem>

#include "engine/scene/Reflector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/I18nManager.h"
#include "services/ZolvaManager.h"

namespace Zolva {

void SaveNotice::Reflect(engine::Reflector& r) {
    r("panel", panel);
    r("message", message);
    r("bOk", bOk);
    r("showSeconds", showSeconds);
}

namespace {

// The text of `key` in the player's language, or `english` without the language service.
std::string Localised(const char* key, const std::string& arg, const std::string& english) {
    GameUtils::ZolvaManager* hub = ZolvaBehaviour::ZOLVAMANAGER.Get();
    GameUtils::I18nManager* i18n = hub ? hub->i18nManager.Get() : nullptr;
    return i18n ? i18n->Format(key, arg) : english;
}

}  // namespace

std::string SaveNotice::UnreadableText(const std::string& keptAs) {
    if (keptAs.empty())
        return Localised("SAVE_UNREADABLE", "", "Your saved progress could not be read, so a new game has begun.");
    // Only the file name goes into the message, not the folders in front of it.
    std::string file = std::filesystem::path(keptAs).filename().string();
    return Localised("SAVE_UNREADABLE_KEPT", file,
                     "Your saved progress could not be read, so a new game has begun. The old save was kept as " +
                         file + ".");
}

std::string SaveNotice::UnsavedText() {
    return Localised("SAVE_UNSAVED", "",
                     "Progress cannot be saved on this device right now. Play on: it is kept until the game closes.");
}

void SaveNotice::Start() {
    if (bOk != nullptr) bOk->onClick.AddListener(*this, [this] { _Hide(); });
    _Hide();
}

void SaveNotice::Update() {
    if (!_shown.empty()) {
        // Unscaled time keeps the countdown running when the game's time scale is zero.
        _shownFor += GetEngine().time.unscaledDeltaTime;
        if (_shownFor >= showSeconds) _Hide();
        return;
    }
    const engine::StoreHealth& health = GetEngine().prefs().Health();
    // The flag is set along with the notice, because the health may stay bad and would otherwise
    // bring the notice back after each _Hide.
    if (health.unreadable && !_toldUnreadable) {
        _toldUnreadable = true;
        _Show(UnreadableText(health.keptAs));
    } else if (health.unsaved && !_toldUnsaved) {
        _toldUnsaved = true;
        _Show(UnsavedText());
    }
}

void SaveNotice::_Show(std::string text) {
    GetLog().Info("SaveNotice : " + text);
    _told.push_back(text);
    _shown = std::move(text);
    // Without this reset a second notice would inherit the first one's 12 seconds and vanish on
    // its first timer step.
    _shownFor = 0.0f;
    if (message != nullptr) message->SetText(_shown);
    if (panel != nullptr) panel->SetActive(true);
}

void SaveNotice::_Hide() {
    _shown.clear();
    if (panel != nullptr) panel->SetActive(false);
}

}  // namespace Zolva
