// The layout walk over one canvas: places every active element's rectangle (parents first),
// drives the transforms, and hands each enabled graphic to a visitor in draw order (a parent under
// its children, earlier siblings under later ones).
//
// A pass keeps what the last one worked out for an object while nothing it reads there changed:
// the object itself, its activity, its components and their enabled flags and counted fields
// (UiBehaviour::layoutVersion), its Transform's local placement, and its parent's results. So a
// UI at rest costs a comparison per object, and a moving element costs its own subtree. When only
// a world canvas's camera or placement moved, its elements keep their rectangles and placement in
// the canvas, and only what reaches the screen is worked out again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/ui/UiNode.h"

namespace engine {

class Canvas;
class CanvasScaler;
class Graphic;
class UiBehaviour;

class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    virtual void Visit(const UiNode& node, Graphic& graphic) = 0;
};

// What a canvas's last pass worked out, one entry per object in walk order (depth first), with
// what it read there.
struct UiLayoutRecord {
    static constexpr int kMaxParts = 12;    // UI components watched on one object
    static constexpr int kMaxGraphics = 8;  // laid out and drawn on one object
    struct Part {
        UiBehaviour* ui = nullptr;
        uint32_t version = 0;
        bool enabled = false;
    };
    // What every pass compares comes first, together.
    struct Entry {
        // Kept so that no other object can take the same address while the record names it.
        std::shared_ptr<Liveness> life;
        std::shared_ptr<Liveness> lastComponent;  // components are only ever appended
        size_t componentCount = 0;
        size_t size = 1;  // entries of this object's subtree, itself included
        bool active = false;
        bool everyPass = false;  // a part asks to be laid out at every pass
        int partCount = 0;
        glm::vec3 position{0.0f};  // the Transform's local placement
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        Part parts[kMaxParts];
        int graphicCount = 0;
        Graphic* graphics[kMaxGraphics] = {};  // handed to the visitor, in order
        UiNode node;                           // as handed to the children
    };

    // What an overlay canvas's scale was worked out from.
    struct ScaleInputs {
        const CanvasScaler* scaler = nullptr;  // as found on the canvas's current components
        bool scaled = false;
        glm::vec2 screen{0.0f}, reference{0.0f};
        float match = 0.0f;
        friend bool operator==(const ScaleInputs&, const ScaleInputs&) = default;
    };

    std::vector<Entry> entries;
    UiProjection projection;  // the nodes point here
    ScaleInputs scale;
    float scaleFactor = 1.0f;
};

// `screenSize` in pixels; `visitor` may be null (layout only).
void LayoutCanvas(Canvas& canvas, glm::vec2 screenSize, UiVisitor* visitor);

}  // namespace engine
