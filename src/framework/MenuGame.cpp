#include "framework/MenuGame.h"

#include "engine/scene/Reflector.h"
#include "engine/ui/Button.h"

namespace Zolva {

void MenuGame::Reflect(engine::Reflector& r) {
    r("bBack", bBack);
}

void MenuGame::Start() {
    _WireReturnHome(bBack, "bBack");
}

}  // namespace Zolva
