/*
 * Applies a group's alpha and input flags to a layout node, and answers interaction queries by
 * walking up the parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"

namespace engine {

void CanvasGroup::Reflect(Reflector& r) {
    MarkLayoutChanged();
    r("alpha", _alpha);
    r("interactable", _interactable);
    r("blocksRaycasts", _blocksRaycasts);
}

// Only narrows what the node already holds: alpha 0.5 under a group of 0.5 becomes 0.25, and a
// flag already false stays false.
void CanvasGroup::ApplyLayout(UiNode& node) {
    node.alpha *= std::clamp(_alpha, 0.0f, 1.0f);
    node.blocksRaycasts = node.blocksRaycasts && _blocksRaycasts;
    node.interactable = node.interactable && _interactable;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable())
                return false;
    return true;
}

}  // namespace engine
