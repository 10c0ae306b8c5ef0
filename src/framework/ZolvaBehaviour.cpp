/*
 * Holds the static slots through which components find the game's main objects, and the helpers
 * they inherit. Awake fills the hub's slot, while the other slots are written through the setters.
 * An override of Awake or OnDestroyNotQuitting must call the base, or the slot or the flag is left
 * unset.
 */
#include "framework/ZolvaBehaviour.h"

#include "services/ZolvaManager.h"

namespace Zolva {

engine::Ref<Game> ZolvaBehaviour::GAME;
engine::Ref<DataManager> ZolvaBehaviour::DATAMANAGER;
engine::Ref<ResourcesManager> ZolvaBehaviour::RESOURCESMANAGER;
engine::Ref<ZolvaManager> ZolvaBehaviour::ZOLVAMANAGER;
engine::Ref<Player> ZolvaBehaviour::PLAYER;
engine::Ref<Cam> ZolvaBehaviour::CAM;

bool ZolvaBehaviour::IsInit() {
    if (GAME == nullptr) return false;
    if (DATAMANAGER == nullptr) return false;
    if (RESOURCESMANAGER == nullptr) return false;
    if (PLAYER == nullptr) return false;
    return CAM != nullptr;
}

// A destroyed hub compares equal to null, so the next component to wake picks up the current
// instance.
void ZolvaBehaviour::Awake() {
    if (ZOLVAMANAGER == nullptr) ZOLVAMANAGER = ZolvaManager::instance;
}

void ZolvaBehaviour::OnApplicationQuit() { isQuitting = true; }

// Relies on OnApplicationQuit having come first; the flag is kept per component.
void ZolvaBehaviour::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

void ZolvaBehaviour::OnDestroyNotQuitting() { _isDestroyingNotQuitting = true; }

// A screen 624 pixels wide gives 624 / 1248 = 0.5.
float ZolvaBehaviour::ScreenScaleW() const {
    return static_cast<float>(GetEngine().platform.screenWidth()) / kReferenceWidth;
}

float ZolvaBehaviour::ScreenScaleH() const {
    return static_cast<float>(GetEngine().platform.screenHeight()) / kReferenceHeight;
}

// Returns the sequence unstarted, so the caller can add steps and must call Start itself;
// InvokeCallback does that at once.
engine::Sequence& ZolvaBehaviour::_InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme) {
    return MakeSequence().Wait(delay, unscaleTIme).Then(std::move(callback));
}

engine::Sequence& ZolvaBehaviour::InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme) {
    engine::Sequence& s = _InvokeCallback(delay, std::move(callback), unscaleTIme);
    s.Start();
    return s;
}

void ZolvaBehaviour::OpenKeyboard(std::function<void(const std::string&)> callback, const std::string& text,
                                  engine::KeyboardType kind, bool autocorrection, bool multiline, bool secure,
                                  bool alert, const std::string& textPlaceholder, int characterLimit) {
    _keyboardAction = std::move(callback);
    engine::KeyboardOptions options{kind, autocorrection, multiline, secure, alert, textPlaceholder, characterLimit};
    _keyboard = GetEngine().platform.OpenKeyboard(text, options);
    if (_keyboard == nullptr) return;
    _WaitKeyboardDone();
}

void ZolvaBehaviour::_WaitKeyboardDone() {
    // Checked once per frame; only a confirmed input reaches the callback. A keyboard opened
    // again replaces the earlier wait, so one confirmation calls back once.
    if (_keyboardWait) _keyboardWait->Stop();
    // The wait holds its own reference, so a later change of _keyboard does not alter which
    // keyboard it watches.
    engine::Ref<engine::ScreenKeyboard> keyboard = _keyboard;
    _keyboardWait = StartSequence()
        .WaitUntil([keyboard] { return keyboard == nullptr || !keyboard->active(); })
        .Then([this, keyboard] {
            // A keyboard that has been destroyed also ends the wait, and is dropped here just like
            // a cancelled one.
            if (keyboard == nullptr || keyboard->status() != engine::ScreenKeyboard::Status::Done) return;
            if (_keyboardAction) _keyboardAction(keyboard->text());
        });
}

}  // namespace Zolva
