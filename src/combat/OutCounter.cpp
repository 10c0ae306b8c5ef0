/*
 * Drops stamps into a row one at a time, and switches the place images and the panel's visibility.
 * DisplayStamps only sets up the count, the interval and a clean board; Update then spawns at most
 * one stamp a frame and goes idle when the count is reached. The panel stays visible after that
 * until Toggle(false) is called.
 */
#include "combat/OutCounter.h"

#include "engine/scene/Reflector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "spinner/Stamp.h"

namespace Zolva {

void OutCounter::Reflect(engine::Reflector& r) {
    r("stampFolder", stampFolder);
    r("stampTemplate", stampTemplate);
    r("positionVisualsFolder", positionVisualsFolder);
}

void OutCounter::Awake() {
    ZolvaBehaviour::Awake();
    cg = GetComponent<engine::CanvasGroup>();
}

void OutCounter::Start() {
    sizeX = 500.0f;
    sizeY = 500.0f;
}

void OutCounter::DisplayStamps(int _count, float _time) {
    count = _count;
    step = 0;
    _state = State::Active;
    Toggle(true);
    _totalTime = _time;
    ResetBoard();
    // The first stamp comes at once, so there is one gap fewer than stamps: 5 stamps over 2 s are
    // 0.5 s apart. A single stamp has no gap, which avoids a division by zero.
    _timeStep = count > 1 ? _totalTime / static_cast<float>(count - 1) : 0.0f;
    _timer = 0.0f;
}

void OutCounter::Update() {
    if (_state != State::Active) return;
    if (count <= 0) {
        _state = State::Idle;
    } else if (_timer <= 0.0f) {
        // Added, not assigned, so a late frame shortens the next wait and delays do not add up.
        _timer += _timeStep;
        _SpawnStamp();
        step += 1;
        if (step >= count) _state = State::Idle;
    }
    // Real time: the count keeps running while the takedown is in slow motion.
    _timer -= GetTime().unscaledDeltaTime;
}

// Uses step before Update raises it. When no stamp can be made the step still counts, so the
// sequence ends.
void OutCounter::_SpawnStamp() {
    if (stampFolder == nullptr || stampTemplate == nullptr) {
        GetLog().Error("OutCounter : " + name() + " has no " +
                       (stampFolder == nullptr ? "stampFolder" : "stampTemplate") +
                       "; the stamp is left out");
        return;
    }
    engine::GameObject* stamp = GetEngine().scene.Instantiate(*stampTemplate.Get(), stampFolder.Get());
    if (stamp == nullptr) return;
    float spacing = count >= 2 ? sizeX / static_cast<float>(count - 1) : 0.0f;
    // With 5 stamps in a row 500 wide the spacing is 125 and x runs -250, -125, 0, 125, 250.
    glm::vec2 position{spacing * static_cast<float>(step) - sizeX / 2.0f, 0.0f};
    // The layout places UI elements from their anchored position; the Transform follows it.
    if (auto* rect = stamp->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(position);
    stamp->transform().SetLocalPosition({position, 0.0f});
}

void OutCounter::ResetBoard() {
    if (stampFolder == nullptr) return;
    for (engine::Transform* child : stampFolder->children()) Destroy(child->gameObject());
}

void OutCounter::SetPosition(int position) {
    if (positionVisualsFolder == nullptr) {
        GetLog().Error("OutCounter : " + name() + " has no positionVisualsFolder; no place is shown");
        return;
    }
    // A position of 0, or one beyond the last child, hides every image.
    for (int i = 0; i < positionVisualsFolder->childCount(); ++i)
        positionVisualsFolder->GetChild(i)->gameObject().SetActive(position == i + 1);
}

void OutCounter::Toggle(bool _on) {
    // Looked up again for a call that comes before Awake.
    if (cg == nullptr) cg = GetComponent<engine::CanvasGroup>();
    if (cg != nullptr) cg->SetAlpha(_on ? 1.0f : 0.0f);
}

void OutCounter::BounceImageScale(engine::Transform& imgTransform) {
    Stamp::PlayPop(GetEngine().tweens, imgTransform, GetTime().timeScale);
}

}  // namespace Zolva
