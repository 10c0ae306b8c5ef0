// Base of the UI components: the hooks the layout walk and the pointer call on them. The walk
// visits every active object under a canvas once per pass, parents before children, and keeps
// what it worked out for an object while nothing it reads there changed: each field the layout
// reads is set through a setter that counts the change.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiNode.h"

namespace engine {

class Graphic;
class RectTransform;

class UiBehaviour : public Component {
public:
    // Before the object's rectangle is placed (a layout group that sizes itself to its children).
    virtual void PrepareLayout(RectTransform& /*self*/, const UiRect& /*parentRect*/) {}
    // After the rectangle is placed and before the children are: may change what the children
    // inherit (clip, alpha) and place them.
    virtual void ApplyLayout(UiNode& /*node*/) {}
    // Kinds the walk needs, without a cast per component.
    UiBehaviour* AsUiBehaviour() override { return this; }
    virtual Graphic* AsGraphic() { return nullptr; }
    virtual RectTransform* AsRect() { return nullptr; }

    // Drag handlers (sliders, scroll views) follow the pointer once a drag has begun.
    virtual bool HandlesDrag() const { return false; }
    virtual void OnUiDrag(glm::vec2 /*screenPoint*/, glm::vec2 /*screenDelta*/) {}

    // Changes whenever a field the layout reads changes.
    uint32_t layoutVersion() const { return _layoutVersion; }
    // True for a part whose layout reads more than its own counted fields (the activity of its
    // children, a value that game code sets directly): its object is laid out at every pass.
    virtual bool LaidOutEveryPass() const { return false; }

protected:
    void MarkLayoutChanged() {
        ++_layoutVersion;
        if (attached()) transform().MarkChanged();
    }
    template <class T>
    void SetLayoutField(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkLayoutChanged();
    }

private:
    uint32_t _layoutVersion = 0;
};

// The object's RectTransform, added when it has none: UI components need one to be laid out.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine
