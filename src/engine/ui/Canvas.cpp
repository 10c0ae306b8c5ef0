/*
 * Ties canvases to the engine's UI and works out the scale factor for a screen size. Awake makes
 * sure a rect transform exists before OnEnable hands the canvas to the UI.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/camerarig/Camera.h"
#include "engine/scene/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const EnumInfo* EnumNames<RenderMode>::Get() {
    static const EnumInfo info{"RenderMode", {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 2}}};
    return &info;
}

void Canvas::Reflect(Reflector& r) {
    r("renderMode", renderMode);
    r("sortingOrder", sortingOrder);
    r("worldCamera", worldCamera);
}

void Canvas::Awake() {
    EnsureRectTransform(gameObject());
}

void Canvas::OnEnable() {
    GetEngine().ui.AddCanvas(*this);
}

void CanvasScaler::Reflect(Reflector& r) {
    r("referenceResolution", referenceResolution);
    r("matchWidthOrHeight", matchWidthOrHeight);
}

// Blends the ratios as logarithms, so doubling and halving cancel out: width ratio 2 and height
// ratio 0.5 at match 0.5 give logs 1 and -1, hence factor 1. Sizes of zero or less have no usable
// logarithm and give 1.
float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
