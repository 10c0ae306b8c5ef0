// The content check: loads every asset, builds every template and scene once (without
// running any hook) and reports each problem with file, object path and field.
#pragma once

#include <iosfwd>

namespace engine {

class Engine;

struct ContentCheckResult {
    int files = 0;
    long errors = 0;
};

ContentCheckResult CheckContent(Engine& engine, std::ostream& out);

}  // namespace engine
