// A UI switch: a click flips isOn, shows or hides its check graphic, and raises
// onValueChanged with the new value. Setting the value from code shows it without the event.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    bool isOn = true;
    Ref<GameObject> graphic;  // shown while on; may be empty
    Event<bool> onValueChanged;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnUiClick() override { Set(!isOn, true); }

    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void Set(bool value, bool notify);
};

}  // namespace engine
