/*
 * Lists the mesh renderers under an object when the outline is enabled and flags its materials as
 * on; renderers added later are missing until RefreshRenderers runs again.
 */
#include "engine/render/Outline.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

const EnumInfo* EnumNames<OutlineMode>::Get() {
    static const EnumInfo info{"OutlineMode",
                               {{"OutlineAll", 0}, {"OutlineVisible", 1}, {"OutlineHidden", 2}}};
    return &info;
}

void Outline::Reflect(Reflector& r) {
    r("outlineColor", outlineColor);
    r("outlineWidth", outlineWidth);
    r("outlineMode", outlineMode);
}

void Outline::OnEnable() {
    RefreshRenderers();
    _materialsActive = true;
}

void Outline::OnDisable() {
    // The renderer list stays as it is; the next OnEnable replaces it.
    _materialsActive = false;
}

void Outline::RefreshRenderers() {
    std::vector<MeshRenderer*> found;
    gameObject().GetComponentsInChildren<MeshRenderer>(found, true);
    _renderers.assign(found.begin(), found.end());
}

}  // namespace engine
