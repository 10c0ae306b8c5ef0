/*
 * Reports a click engine-wide first, then to the button's own listeners.
 */
#include "engine/ui/Button.h"

#include "engine/app/Engine.h"

namespace engine {

void Button::OnUiClick() {
    GetEngine().ui.onAnyButtonClick.Invoke();
    onClick.Invoke();
}

}  // namespace engine
