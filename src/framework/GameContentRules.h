// What the game needs of its content across files, beyond each component's own rules, for
// --check-content: the files it cannot start without, an arena template with its Map for every
// numbered level map, enemy powers the catalogue can equip, and merge families with tiers.
#pragma once

#include "engine/resources/ContentCheck.h"

namespace engine {
class Engine;
}

namespace Zolva {

// The rules read the engine's resources while the check runs; the engine must outlive them.
engine::ContentCheckHooks GameContentRules(engine::Engine& engine);

}  // namespace Zolva
