// A UI button: onClick fires when a press that began on the button ends over it, while it is
// interactable. Its target graphic shows the pressed and disabled tints.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    Event<> onClick;

    void OnUiClick() override;
};

}  // namespace engine
