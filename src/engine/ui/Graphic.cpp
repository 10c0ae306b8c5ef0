/*
 * Combines colour, tint and group alpha at draw time, leaving `color` itself untouched, and
 * accepts hits only on the unclipped part.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Reflector.h"

namespace engine {

void Graphic::Reflect(Reflector& r) {
    r("color", color);
    r("raycastTarget", raycastTarget);
}

glm::vec4 Graphic::DrawColor(const UiNode& node) const {
    glm::vec4 c = color * _tint;
    c.a *= node.alpha;
    return c;
}

bool Graphic::HitTest(const UiNode& node, glm::vec2 p) const {
    return node.screenRect.Contains(p) && node.clip.Contains(p);
}

}  // namespace engine
