// Registers the publisher toolkit's component and data types with an engine.
#pragma once

namespace engine {
class Engine;
}

namespace Zolva::GameUtils {

void RegisterServiceTypes(engine::Engine& engine);

}  // namespace Zolva::GameUtils
