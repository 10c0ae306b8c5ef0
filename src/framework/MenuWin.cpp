/*
 * Passes the next button and its field name to the inherited return-home wiring.
 */
#include "framework/MenuWin.h"

#include "engine/scene/Reflector.h"
#include "engine/ui/Button.h"

namespace Zolva {

void MenuWin::Reflect(engine::Reflector& r) {
    r("bNext", bNext);
}

void MenuWin::Start() {
    _WireReturnHome(bNext, "bNext");
}

}  // namespace Zolva
