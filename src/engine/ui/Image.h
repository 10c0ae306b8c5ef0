// A UI picture: a sprite (or a plain colour without one) stretched over the element's rectangle,
// whole or filled to a fraction: from one edge (horizontal, vertical) or round the centre (radial).
#pragma once

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/AssetRef.h"
#include "engine/scene/Reflector.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Type { Simple = 0, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    // fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
    static constexpr int kOriginLeft = 0, kOriginRight = 1;
    static constexpr int kOriginBottom = 0, kOriginTop = 1;
    static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;

    AssetRef<Texture> sprite;  // may be empty: a solid colour
    // Content names it "imageType": "type" names the component.
    Type imageType = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial fills only
    float fillAmount = 1.0f;    // 0..1, filled images only

    void Reflect(Reflector& r) override;

    void SetSprite(Texture* texture) { sprite = AssetRef<Texture>(texture); }
    void SetFillAmount(float amount) { fillAmount = amount; }

    void Draw(const UiNode& node, UiDrawList& out) override;
};

// The quads of an image over `screen`, appended to `out` (filled images cut to their fraction).
void AppendImageQuads(const Image& image, const UiRect& screen, const UiQuad& base, UiDrawList& out);

}  // namespace engine

template <>
struct engine::EnumNames<engine::Image::Type> {
    static const EnumInfo* Get();
};
template <>
struct engine::EnumNames<engine::Image::FillMethod> {
    static const EnumInfo* Get();
};
