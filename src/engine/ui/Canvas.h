// The root of a UI tree, and the scaler that sizes it from the reference resolution. An overlay
// canvas covers the screen and draws over the 3D scene; a world canvas sits in the scene and is
// seen through its camera. The layout drives an overlay canvas's Transform: position at the screen
// centre, local scale = the scale factor, so its children's world positions are screen pixels.
#pragma once

#include <glm/glm.hpp>

#include "engine/app/Platform.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflector.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Canvases draw in increasing order; world canvases always under overlay ones.
    int sortingOrder = 0;
    Ref<Camera> worldCamera;  // world canvases only

    Canvas* AsCanvas() override { return this; }
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;

    // Screen pixels per canvas unit, as of the last layout (1 for a world canvas).
    float scaleFactor() const { return _scaleFactor; }
    // The screen size in pixels an overlay canvas covers, as of the last layout.
    glm::vec2 pixelSize() const { return _pixelSize; }
    void SetLayoutScale(float scaleFactor, glm::vec2 pixelSize) {
        _scaleFactor = scaleFactor;
        _pixelSize = pixelSize;
    }

    // What the layout kept from its last pass over this canvas.
    UiLayoutRecord& layoutRecord() { return _layout; }
    // The next pass works every element out again, as if it had never seen them.
    void ForgetLayout() { _layout = UiLayoutRecord{}; }

private:
    UiLayoutRecord _layout;
    float _scaleFactor = 1.0f;
    glm::vec2 _pixelSize{0.0f};
};

// Scales an overlay canvas so that a layout made at the reference resolution fits other screens:
// the factor is width ratio ^ (1 - match) × height ratio ^ match, a geometric blend of the two.
// The default match of 0.5 splits the change of a different aspect between both axes, so neither
// edge of a portrait layout moves far; 0 keeps the width exact, 1 the height. Without a scaler a
// canvas keeps one unit per pixel.
class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    glm::vec2 referenceResolution{Platform::kReferenceWidth, Platform::kReferenceHeight};
    float matchWidthOrHeight = 0.5f;  // 0..1

    void Reflect(Reflector& r) override;

    float ScaleFactorFor(glm::vec2 screenSize) const;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::RenderMode> {
    static const EnumInfo* Get();
};
