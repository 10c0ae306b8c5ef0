// The library headers nearly every file of the project includes, precompiled once per target.
// Marked as a system header, so the compiler stays as silent about the library code inlined from
// them as it is when they are included the ordinary way.
#pragma GCC system_header

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
