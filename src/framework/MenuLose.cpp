/*
 * Passes the retry button and its field name to the inherited return-home wiring.
 */
#include "framework/MenuLose.h"

#include "engine/scene/Reflector.h"
#include "engine/ui/Button.h"

namespace Zolva {

void MenuLose::Reflect(engine::Reflector& r) {
    r("bRetry", bRetry);
}

void MenuLose::Start() {
    _WireReturnHome(bRetry, "bRetry");
}

}  // namespace Zolva
