// What the bot and the state dump read of the garage: the grid's cells, the best spinner, and
// the next merge the bot makes (a drag between two cells on the screen).
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {
class Engine;
}

namespace Zolva {
class BaseBubble;
}

namespace app {

struct GarageDrag {
    glm::vec2 from{0.0f};  // screen pixels of the dragged object's cell
    glm::vec2 to{0.0f};    // screen pixels of the cell it is dropped on
};

// The next merge on the grid, the best spinner's first (dropped onto it, so it keeps its cell),
// then any other pair in row order; nothing when no two objects merge.
std::optional<GarageDrag> NextGarageMerge(engine::Engine& engine);

// On a full grid where nothing merges, the drag that feeds the grinder the least of the grindable
// objects (lowest tier, never the best spinner or a bubble); nothing otherwise.
std::optional<GarageDrag> NextGarageGrind(engine::Engine& engine);

// Screen pixels of the first bubble on the grid, in row order, that `skip` does not name; and the
// bubble itself.
struct BubbleTap {
    glm::vec2 at{0.0f};
    engine::Ref<Zolva::BaseBubble> bubble;
};
std::optional<BubbleTap> NextBubbleTap(const std::vector<engine::Ref<Zolva::BaseBubble>>& skip);

// The garage is busy: the chest is delivering, the grinder grinding, or a rewarded ad is up.
bool GarageBusy(engine::Engine& engine);
// A rewarded video is loaded and would show now.
bool RewardedVideoReady();

// {"grid": rows of "Family:tier" ("bubble:Family:tier" for a bubble) or null,
//  "chest": {"waiting": [...], "delivered": N} or null, "bestSpinner": {...} or null, "playerSpinner": {...}}.
nlohmann::ordered_json GarageJson();

}  // namespace app
