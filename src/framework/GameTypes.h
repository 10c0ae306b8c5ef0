// Registers every game component and data type with the engine, and the execution order
// that start-up relies on (the services hub first, then the registry's owners).
#pragma once

namespace engine {
class Engine;
}

namespace Zolva {

void RegisterGameTypes(engine::Engine& engine);

}  // namespace Zolva
