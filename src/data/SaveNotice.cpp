#include "data/SaveNotice.h"

#include <filesystem>

#include "engine/scene/Reflector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Zolva {

void SaveNotice::Reflect(engine::Reflector& r) {
    r("panel", panel);
    r("message", message);
    r("bOk", bOk);
    r("showSeconds", showSeconds);
}

std::string SaveNotice::UnreadableText(const std::string& keptAs) {
    std::string text = "Your saved progress could not be read, so a new game has begun.";
    if (!keptAs.empty())
        text += " The old save was kept as " + std::filesystem::path(keptAs).filename().string() + ".";
    return text;
}

std::string SaveNotice::UnsavedText() {
    return "Progress cannot be saved on this device right now. Play on: it is kept until the game closes.";
}

void SaveNotice::Start() {
    if (bOk != nullptr) bOk->onClick.AddListener(*this, [this] { _Hide(); });
    _Hide();
}

void SaveNotice::Update() {
    if (!_shown.empty()) {
        _shownFor += GetEngine().time.unscaledDeltaTime;
        if (_shownFor >= showSeconds) _Hide();
        return;
    }
    const engine::StoreHealth& health = GetEngine().prefs().Health();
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
    _shownFor = 0.0f;
    if (message != nullptr) message->SetText(_shown);
    if (panel != nullptr) panel->SetActive(true);
}

void SaveNotice::_Hide() {
    _shown.clear();
    if (panel != nullptr) panel->SetActive(false);
}

}  // namespace Zolva
