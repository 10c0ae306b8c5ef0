// What the bot and the state dump read of the garage: the grid's cells, the best spinner, and
// the next merge the bot makes (a drag between two cells on the screen).
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

struct GarageDrag {
    glm::vec2 from{0.0f};  // screen pixels of the dragged object's cell
    glm::vec2 to{0.0f};    // screen pixels of the cell it is dropped on
};

// The next merge on the grid, the best spinner's first (dropped onto it, so it keeps its cell),
// then any other pair in row order; nothing when no two objects merge.
std::optional<GarageDrag> NextGarageMerge(engine::Engine& engine);

// {"grid": rows of "Family:tier" ("bubble:Family:tier" for a bubble) or null,
//  "chest": {"waiting": [...], "delivered": N} or null, "bestSpinner": {...} or null, "playerSpinner": {...}}.
nlohmann::ordered_json GarageJson();

}  // namespace app
