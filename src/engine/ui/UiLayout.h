// The layout walk over one canvas: places every active element's rectangle (parents first),
// drives the transforms, and hands each enabled graphic to a visitor in draw order (a parent under
// its children, earlier siblings under later ones).
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiNode.h"

namespace engine {

class Canvas;
class Graphic;

class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    virtual void Visit(const UiNode& node, Graphic& graphic) = 0;
};

// `screenSize` in pixels; `visitor` may be null (layout only).
void LayoutCanvas(Canvas& canvas, glm::vec2 screenSize, UiVisitor* visitor);

}  // namespace engine
