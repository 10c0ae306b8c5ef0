// A coloured outline around the mesh renderers of an object and its children, drawn by the
// renderer as an inverted hull (back faces pushed out along the normals by a width in pixels).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflector.h"

namespace engine {

class MeshRenderer;

enum class OutlineMode {
    OutlineAll,      // the whole silhouette, also where other objects hide it
    OutlineVisible,  // only the parts of the silhouette that are seen
    OutlineHidden,   // only the parts other objects hide
};

template <>
struct EnumNames<OutlineMode> {
    static const EnumInfo* Get();
};

class Outline : public Component {
    ENGINE_COMPONENT(Outline)
public:
    glm::vec4 outlineColor{1.0f};
    float outlineWidth = 2.0f;  // screen pixels
    OutlineMode outlineMode = OutlineMode::OutlineAll;

    void Reflect(Reflector& r) override;
    // Enabling takes the current renderers and switches the outline on; disabling switches it off.
    void OnEnable() override;
    void OnDisable() override;

    // Takes the mesh renderers of this object and its children (active or not) as they are now.
    void RefreshRenderers();
    const std::vector<Ref<MeshRenderer>>& renderers() const { return _renderers; }
    // The outline is drawn while the component is enabled and its materials are on.
    void SetMaterialsActive(bool active) { _materialsActive = active; }
    bool materialsActive() const { return _materialsActive; }

private:
    std::vector<Ref<MeshRenderer>> _renderers;
    bool _materialsActive = false;
};

}  // namespace engine
