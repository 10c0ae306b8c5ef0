/*
 * Drives the check graphic's activity from isOn, on waking and whenever Set runs.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"

namespace engine {

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r("isOn", isOn);
    r("graphic", graphic);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (graphic) graphic->SetActive(isOn);
}

void Toggle::Set(bool value, bool notify) {
    bool changed = value != isOn;
    isOn = value;
    if (graphic) graphic->SetActive(isOn);
    // Comes last, so listeners see the new state; setting an equal value refreshes the graphic but
    // raises nothing.
    if (changed && notify) onValueChanged.Invoke(isOn);
}

}  // namespace engine
